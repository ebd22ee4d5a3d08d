// Where the level changes how the hero moves: swimming in strokes with bubbles, riding a
// platform's surface and the launch of a trampoline.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/player/Player.hpp"
#include "game/world/SwimBubble.hpp"

namespace {
// A stroke's upward speed is the jump speed divided by these: the first of a press, then the
// repeated ones while jump is held.
constexpr float STROKE_FIRST_DIVISOR = 3.5f;
constexpr float STROKE_HELD_DIVISOR = 2.5f;
// In water the fall is capped at this fraction of the land's fastest fall.
constexpr float SEA_FALL_DIVISOR = 5;
}  // namespace

void Player::SeaVerticalSpeed(const LevelSession& session, bool onGround) {
    if (JumpPressed()) {
        ChangeState(PlayerState::SWIM);
        isTouchJump = true;
        velocity.y = velocityY / STROKE_FIRST_DIVISOR;
        StopRoutine(strokeRoutine);
        strokeRoutine = StartRoutine(SwimStroke());
    }
    if (JumpReleased()) isTouchJump = false;
    velocity.y = std::max(velocity.y + session.GravitySea() * engine::Time::deltaTime(),
                          session.MinVelocityY() / SEA_FALL_DIVISOR);
    if (!onGround) ChangeState(PlayerState::SWIM);
}

// Strokes go on only in the water: out of it the hero keeps its SWIM state until it lands, and
// strokes there would let it climb the sky for as long as jump is held.
engine::Routine Player::SwimStroke() {
    while (state == PlayerState::SWIM && inSea) {
        co_await engine::Wait(TIME_SWIM_STROKE);
        if (state != PlayerState::SWIM || !inSea || !JumpHeld()) co_return;
        isTouchJump = true;
        velocity.y = velocityY / STROKE_HELD_DIVISOR;
    }
}

void Player::EnterSea() {
    if (inSea) return;
    inSea = true;
    bubbleRoutine = StartRoutine(SwimBubbles());
}

void Player::LeaveSea() {
    inSea = false;
    StopRoutine(bubbleRoutine);
}

engine::Routine Player::SwimBubbles() {
    while (inSea) {
        co_await engine::Wait(AppUtils::RandomFloat(0.1f, 0.5f));
        if (!inSea) co_return;
        SpawnBubble();
    }
}

void Player::SpawnBubble() {
    engine::GameObject* bubble = engine::PrefabLoader::Instantiate(swimBubble, ParentTransform());
    if (!bubble) return;  // the loader has said what is missing
    const float size = AppUtils::RandomFloat(1, 1.5f);
    engine::Transform& t = bubble->transform();
    t.localScale = {size, size, t.localScale.z};
    const engine::Vec3 p = transform().position();
    t.SetPosition({p.x + AppUtils::RandomFloat(-0.1f, 0.1f), p.y, p.z});
    if (SwimBubble* b = bubble->GetComponent<SwimBubble>()) b->Run();
}

void Player::InLadder(bool inLadderValue, engine::GameObject* ladder, bool changeParent) {
    if (inLadderValue == inLadder) return;
    inLadder = inLadderValue;
    const engine::Vec3 surface = ladder ? ladder->transform().localScale : engine::Vec3{1, 1, 1};
    if (inLadder) {
        StopJump();
        // Drawn the same size while a child of a scaled surface.
        currentScale = {surface.x != 0 ? currentScale.x / surface.x : currentScale.x,
                        surface.y != 0 ? currentScale.y / surface.y : currentScale.y};
        if (changeParent && ladder) transform().SetParent(&ladder->transform());
    } else {
        currentScale = {currentScale.x * surface.x, currentScale.y * surface.y};
        if (changeParent) transform().SetParent(ParentTransform());
    }
    ApplyScale();
}

void Player::PlayerJumpInTrampoline(float velocityYValue) {
    velocity.y = velocityYValue;
    isTouchJump = false;  // not a held jump: gravity slows it from the next frame
    launched = true;
    jumpTiming.Clear();
}
