#include "game/enemy/EnemyCa.hpp"

#include "engine/core/GameObject.hpp"
#include "game/enemy/EnemyBubbles.hpp"
#include "game/enemy/EnemyRoute.hpp"
#include "game/player/Player.hpp"

void EnemyCa::Walk() {
    WalkWith("EnemyCaSwim");
}

void EnemyCa::Run() {
    if (died || running) return;
    RoutedEnemy::Run();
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

void EnemyCa::ChangeDirect(EnemyChangeDirect*) {}
