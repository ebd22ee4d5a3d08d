/*
 * Flies an enemy along its markers as a chain of tweens, each leg starting the following one when
 * it completes. Awake prepares the markers, StartRoute checks them and starts the chain, and
 * MoveToStep keeps it going until the enemy dies. The current leg is held in tween, which is what
 * a pause freezes and a death kills.
 */
#include "game/enemy/RoutedEnemy.hpp"

#include "engine/core/GameObject.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"

void RoutedEnemy::Awake() {
    Enemy::Awake();
    // Markers that were given win; the drawn points are used only when there are none.
    if (moveSteps.empty() && !waypoints.empty()) moveSteps = EnemyRoute::MakeMarkers(transform(), waypoints);
}

void RoutedEnemy::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &RoutedEnemy::EventGamePause);
}

void RoutedEnemy::Update() {
    if (runEffectDie && InPlay()) {
        // Routines are stopped on each update of the fall, so none can move the body against
        // StepDieEffect.
        StopAllRoutines();
        StepDieEffect();
    }
}

bool RoutedEnemy::EnemyDie(int directDie) {
    if (died) return false;
    // Killed before the base handles the death, so the leg no longer pulls on the body. A second
    // death returns above and leaves everything as it is.
    tween.Kill();
    return Enemy::EnemyDie(directDie);
}

bool RoutedEnemy::StartRoute(std::string_view kind) {
    if (!EnemyRoute::IsFlyable(moveSteps, kind, *gameObject())) return false;
    // The check above comes first because this reads marker 0. Direction 1 then makes the first
    // leg head for marker 1.
    transform().SetPosition(moveSteps[0]->transform().position());
    moveStepDirect = 1;
    MoveToStep(0);
    return true;
}

void RoutedEnemy::MoveToStep(int stepIndex) {
    if (died) return;
    auto leg = EnemyRoute::StartLeg(transform(), moveSteps, stepIndex, moveStepDirect, walkVelocity.Length(),
                                    RouteFrame());
    if (!leg) return;
    tween = leg->tween;
    const int next = leg->next;
    // The index is copied into the callback because leg is a local that is gone by the time the
    // tween completes.
    tween.OnComplete([this, next] { MoveToStep(next); });
    FaceLeg(leg->rightward);
}

void RoutedEnemy::FaceLeg(bool rightward) {
    direct = rightward ? 1 : -1;
    ApplyFacing();
}

void RoutedEnemy::EventGamePause(GamePauseEvent& event) {
    EnemySession::FreezeTween(*this, event, tween);
}
