/*
 * Moves a brick piece by its velocity and the level's gravity while the level is in play, then
 * destroys it after a fixed time.
 */
#include "game/world/BreakPath.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

void BreakPath::RunBreak(float velocityX, float velocityY) {
    velocity = {velocityX, velocityY, 0};
    running = true;
}

void BreakPath::Update() {
    const LevelSession* session = running ? session_.Get(*this) : nullptr;
    if (!session || !session->InPlay()) return;
    const float dt = engine::Time::deltaTime();
    velocity.y += session->Gravity() * dt;
    engine::Transform& t = transform();
    t.SetPosition(t.position() + velocity * dt);
    // The timer starts with the first real movement, and the flag keeps later frames from starting
    // another.
    if (!removalStarted_) {
        removalStarted_ = true;
        StartRoutine(RemoveLater());
    }
}

engine::Routine BreakPath::RemoveLater() {
    co_await engine::Wait(LIFE_SECONDS);
    engine::Runtime::Current().Destroy(gameObject());
}
