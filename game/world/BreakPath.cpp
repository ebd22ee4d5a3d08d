#include "game/world/BreakPath.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

void BreakPath::RunBreak(float velocityX, float velocityY) {
    velocity = {velocityX, velocityY, 0};
    running = true;
}

void BreakPath::Update() {
    const GameScene* game = GameManager::Get().game.Get();
    if (!running || !game || game->state != GameState::PLAY) return;
    const float dt = engine::Time::deltaTime();
    velocity.y += game->gravity * dt;
    engine::Transform& t = transform();
    t.SetPosition(t.position() + velocity * dt);
    if (!removalStarted_) {
        removalStarted_ = true;
        StartRoutine(RemoveLater());
    }
}

engine::Routine BreakPath::RemoveLater() {
    co_await engine::Wait(LIFE_SECONDS);
    engine::Runtime::Current().Destroy(gameObject());
}
