#include "game/enemy/EnemyCa.hpp"

#include "engine/core/GameObject.hpp"
#include "game/enemy/EnemyBubbles.hpp"
#include "game/enemy/EnemyRoute.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/player/Player.hpp"

void EnemyCa::Awake() {
    Enemy::Awake();
    if (moveSteps.empty() && !waypoints.empty()) moveSteps = EnemyRoute::MakeMarkers(transform(), waypoints);
}

void EnemyCa::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &EnemyCa::EventGamePause);
}

void EnemyCa::Update() {
    if (runEffectDie && InPlay()) {
        StopAllRoutines();
        StepDieEffect();
    }
}

void EnemyCa::Walk() {
    WalkWith("EnemyCaSwim");
}

void EnemyCa::Run() {
    if (died || running) return;
    Enemy::Run();
    if (EnemyRoute::IsFlyable(moveSteps, "EnemyCa", *gameObject())) {
        transform().SetPosition(moveSteps[0]->transform().position());
        moveStepDirect = 1;
        MoveToStep(0);
    }
    StartRoutine(EnemyBubbles::Rise(*this, swimBubble));
}

// The fish swims in its parent's frame, so a route moves with whatever carries the fish and its
// markers together.
void EnemyCa::MoveToStep(int stepIndex) {
    auto leg = EnemyRoute::StartLeg(transform(), moveSteps, stepIndex, moveStepDirect, walkVelocity.Length(),
                                    EnemyRoute::Frame::LOCAL);
    if (!leg) return;
    tween = leg->tween;
    const int next = leg->next;
    tween.OnComplete([this, next] { MoveToStep(next); });
    transform().localScale = {leg->rightward ? normalScale.x : -normalScale.x, normalScale.y,
                              transform().localScale.z};
}

void EnemyCa::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}

bool EnemyCa::EnemyDie(int directDie) {
    if (died) return false;
    tween.Kill();
    return Enemy::EnemyDie(directDie);
}

void EnemyCa::ChangeDirect(EnemyChangeDirect*) {}

void EnemyCa::EventGamePause(GamePauseEvent& event) {
    EnemySession::FreezeTween(event, tween);
}
