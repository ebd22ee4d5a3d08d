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
    StartRoute("EnemyCa");
    StartRoutine(EnemyBubbles::Rise(*this, swimBubble));
}

// The fish swims in its parent's frame, so a route moves with whatever carries the fish and its
// markers together.
EnemyRoute::Frame EnemyCa::RouteFrame() const { return EnemyRoute::Frame::LOCAL; }

// It turns its picture only; `direct` stays as it was.
void EnemyCa::FaceLeg(bool rightward) {
    transform().localScale = {rightward ? normalScale.x : -normalScale.x, normalScale.y, transform().localScale.z};
}

void EnemyCa::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}

void EnemyCa::ChangeDirect(EnemyChangeDirect*) {}
