#include "game/enemy/EnemyFly.hpp"

#include "engine/core/GameObject.hpp"
#include "game/enemy/EnemyRoute.hpp"

void EnemyFly::Walk() {
    WalkWith("EnemyFlyFlap");
}

void EnemyFly::Run() {
    if (died || running) return;
    RoutedEnemy::Run();
    if (!EnemyRoute::IsFlyable(moveSteps, "EnemyFly", *gameObject())) return;
    transform().SetPosition(moveSteps[0]->transform().position());
    moveStepDirect = 1;
    MoveToStep(0);
}

void EnemyFly::MoveToStep(int stepIndex) {
    if (died) return;
    auto leg = EnemyRoute::StartLeg(transform(), moveSteps, stepIndex, moveStepDirect, walkVelocity.Length(),
                                    EnemyRoute::Frame::WORLD);
    if (!leg) return;
    tween = leg->tween;
    const int next = leg->next;
    tween.OnComplete([this, next] { MoveToStep(next); });
    // It faces its leg by `direct` too, so that a turn on the way mirrors it until the next leg.
    direct = leg->rightward ? 1 : -1;
    ApplyFacing();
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
