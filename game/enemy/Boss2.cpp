/*
 * Adds a firing loop to the boss: Run starts the route through Boss::Run, then BossFire, which
 * alternates waiting, shooting and posing until the boss has died.
 */
#include "game/enemy/Boss2.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "game/enemy/Boss2Bullet.hpp"
#include "game/enemy/EnemySession.hpp"

namespace {
constexpr double FIRE_POSE_TIME = 1;  // seconds
}

void Boss2::Run() {
    // Tested here too, as Boss::Run does not report whether it did anything; a repeated call would
    // otherwise start a second firing loop.
    if (died || running) return;
    Boss::Run();
    if (!bulletPos)
        engine::Log::Error("Boss2: " + gameObject()->name + " has no bulletPos; it fires from its middle");
    StartRoutine(BossFire());
    PlayState("BossRun");
}

engine::Routine Boss2::BossFire() {
    while (!died) {
        co_await engine::Wait(timeBetweenFire);
        // A turn that comes up out of play is skipped, and the full timeBetweenFire is waited
        // again.
        if (died || !InPlay()) continue;
        PlayState("BossFire");
        const engine::GameObject* muzzle = bulletPos.Get();
        // Placed under the boss's parent, so the shot does not move along with the boss.
        engine::GameObject* shot = engine::PrefabLoader::Instantiate(bullet, transform().parent());
        if (shot) {
            shot->transform().SetPosition(muzzle ? muzzle->transform().position() : transform().position());
            if (auto* boss2Bullet = shot->GetComponent<Boss2Bullet>()) boss2Bullet->Fire(direct);
        }
        co_await engine::Wait(FIRE_POSE_TIME);
        PlayState("BossRun");
    }
}
