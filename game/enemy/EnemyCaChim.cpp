#include "game/enemy/EnemyCaChim.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"

namespace {
// Its arcs are slow: a fraction of the level gravity pulls it back.
constexpr float LEAP_GRAVITY_RATIO = 0.3f;
constexpr float REST_SPREAD_X = 2;  // units either side of its start
constexpr double REST_TIME = 2;     // seconds in the water between leaps
// The dead fish is removed this far below the screen's bottom edge.
constexpr float REMOVE_BELOW_SCREEN_Y = -5;
}  // namespace

void EnemyCaChim::Start() {
    Enemy::Start();
    startPos = transform().position().XY();
    currentVelocity = {};
    waitingToJump = false;
}

void EnemyCaChim::Walk() {
    if (died) return;
    PlayState("EnemyCaChimFlap");
    currentVelocity = {};
}

void EnemyCaChim::Run() {
    if (died || running) return;
    Enemy::Run();
    currentVelocity = {velocityJump.x, velocityJump.y, 0};
}

void EnemyCaChim::Update() {
    if (!InPlay()) return;
    const LevelSession& session = *Session();
    const float dt = engine::Time::deltaTime();
    if (!died && running) Leap(session.Gravity() * LEAP_GRAVITY_RATIO, dt);
    if (runEffectDie) Fall(session, dt);
}

void EnemyCaChim::Leap(float gravity, float dt) {
    if (!waitingToJump) currentVelocity.y += gravity * dt;
    engine::Transform& t = transform();
    if (t.position().y < startPos.y) {
        t.SetPosition(
            {startPos.x + AppUtils::RandomFloat(-REST_SPREAD_X, REST_SPREAD_X), startPos.y, t.position().z});
        currentVelocity = {};
        waitingToJump = true;
        StopAllRoutines();
        StartRoutine(WaitToJump());
    }
    t.SetPosition(t.position() + currentVelocity * dt);
}

engine::Routine EnemyCaChim::WaitToJump() {
    co_await engine::Wait(REST_TIME);
    currentVelocity = {velocityJump.x * AppUtils::RandomFloat(0.8f, 1.2f),
                       velocityJump.y * AppUtils::RandomFloat(0.8f, 1.2f), 0};
    waitingToJump = false;
}

// The base fall, but it goes only once well below the screen.
void EnemyCaChim::Fall(const LevelSession& session, float dt) {
    StopAllRoutines();
    currentVelocity.y = std::max(currentVelocity.y + session.Gravity() * dt, session.MinVelocityY());
    transform().SetPosition(transform().position() + currentVelocity * dt);
    if (GetScreenPos().y < REMOVE_BELOW_SCREEN_Y) Remove();
}

void EnemyCaChim::PlayerJumpOnTop(Player&) {
    if (died) return;
    died = true;
    PlayState("EnemyCaChimDie");
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    runEffectDie = true;
    StopAllRoutines();
    KillOneEnemy();
}

void EnemyCaChim::ChangeDirect(EnemyChangeDirect*) {}
