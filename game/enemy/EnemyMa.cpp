/*
 * Alternates the ghost between solid and intangible through one routine, with inGhost as the flag
 * the contact methods share. While it is set, stomps, touches by the hero and bumped bricks are
 * dropped before they reach the base class.
 */
#include "game/enemy/EnemyMa.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/framework/AppUtils.hpp"

void EnemyMa::Run() {
    if (died || running) return;
    Enemy::Run();
    // Two cycles at once would set and clear inGhost against each other.
    StopRoutine(fadeCycle);
    fadeCycle = StartRoutine(FadeCycle());
}

void EnemyMa::Walk() {
    if (died) return;
    WalkWith("MaRun");
    inGhost = false;
}

void EnemyMa::PlayerJumpOnTop(Player&) {
    if (died || inGhost) return;
    SquashDie("MaDie");
}

void EnemyMa::CollisionBrick(BaseBrick& brick) {
    if (!inGhost) Enemy::CollisionBrick(brick);
}

void EnemyMa::PlayerCollision(Player& player) {
    if (!inGhost) Enemy::PlayerCollision(player);
}

engine::Routine EnemyMa::FadeCycle() {
    while (!died && running) {
        co_await engine::Wait(AppUtils::RandomFloat(SOLID_MIN, SOLID_MAX));
        // Paused or dead: stay solid and try again after the next solid spell.
        if (died || !InPlay()) continue;
        // Set before the fade out and cleared after the fade in, so a half-visible ghost is
        // already intangible: 1 + 2 + 1 = 4 s.
        inGhost = true;
        FadeTo(0);
        co_await engine::Wait(FADE_TIME);
        co_await engine::Wait(HIDDEN_TIME);
        FadeTo(1);
        co_await engine::Wait(FADE_TIME);
        inGhost = false;
    }
}

// Starts the fade and returns at once; the caller does the waiting.
void EnemyMa::FadeTo(float alpha) {
    if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>()) {
        engine::Tween::Fade(*gameObject(), *sprite, alpha, FADE_TIME);
    }
}
