#include "game/enemy/EnemyFly.hpp"

#include "engine/core/GameObject.hpp"

void EnemyFly::Walk() {
    WalkWith("EnemyFlyFlap");
}

void EnemyFly::Run() {
    if (died || running) return;
    RoutedEnemy::Run();
    StartRoute("EnemyFly");
}

// Knocked out of the air: it falls as it flew, not turned over.
void EnemyFly::PlayerJumpOnTop(Player&) {
    if (died) return;
    died = true;
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    tween.Kill();
    runEffectDie = true;
    StopAllRoutines();
    KillOneEnemy();
}
