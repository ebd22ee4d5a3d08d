#include "game/enemy/RoutedEnemy.hpp"

#include "game/enemy/EnemyRoute.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"

void RoutedEnemy::Awake() {
    Enemy::Awake();
    if (moveSteps.empty() && !waypoints.empty()) moveSteps = EnemyRoute::MakeMarkers(transform(), waypoints);
}

void RoutedEnemy::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &RoutedEnemy::EventGamePause);
}

void RoutedEnemy::Update() {
    if (runEffectDie && InPlay()) {
        StopAllRoutines();
        StepDieEffect();
    }
}

bool RoutedEnemy::EnemyDie(int directDie) {
    if (died) return false;
    tween.Kill();
    return Enemy::EnemyDie(directDie);
}

void RoutedEnemy::EventGamePause(GamePauseEvent& event) {
    EnemySession::FreezeTween(event, tween);
}
