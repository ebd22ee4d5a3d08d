#include "game/enemy/EnemyCaChim.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Animator.hpp"
#include "game/enemy/EnemyFall.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/session/GameScene.hpp"

namespace {
// Its arcs are slow: a fraction of the level gravity pulls it back.
constexpr float LEAP_GRAVITY_RATIO = 0.3f;
constexpr float REST_SPREAD_X = 2;  // units either side of its start
constexpr double REST_TIME = 2;  // seconds in the water between leaps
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
    if (auto* anim = animator.Get()) anim->Play("EnemyCaChimFlap");
    currentVelocity = {};
}

void EnemyCaChim::Run() {
    if (died || running) return;
    Enemy::Run();
    currentVelocity = {velocityJump.x, velocityJump.y, 0};
}

void EnemyCaChim::Update() {
    const GameScene* game = EnemySession::Playing();
    if (!game) return;
    const float dt = engine::Time::deltaTime();
    if (!died && running) Leap(game->gravity * LEAP_GRAVITY_RATIO, dt);
    if (runEffectDie) EnemyFall::Step(*this, REMOVE_BELOW_SCREEN_Y);
}

void EnemyCaChim::Leap(float gravity, float dt) {
    if (!waitingToJump) currentVelocity.y += gravity * dt;
    engine::Transform& t = transform();
    if (t.position().y < startPos.y) {
        t.SetPosition({startPos.x + AppUtils::RandomFloat(-REST_SPREAD_X, REST_SPREAD_X), startPos.y, t.position().z});
        currentVelocity = {};
        waitingToJump = true;
        StopAllRoutines();
        StartRoutine(WaitToJump());
    }
    t.SetPosition(t.position() + currentVelocity * dt);
}

engine::Routine EnemyCaChim::WaitToJump() {
    co_await engine::Wait(REST_TIME);
    currentVelocity = {velocityJump.x * AppUtils::RandomFloat(0.8f, 1.2f), velocityJump.y * AppUtils::RandomFloat(0.8f, 1.2f), 0};
    waitingToJump = false;
}

void EnemyCaChim::PlayerJumpOnTop(Player&) {
    if (died) return;
    died = true;
    if (auto* anim = animator.Get()) anim->Play("EnemyCaChimDie");
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    runEffectDie = true;
    StopAllRoutines();
    KillOneEnemy();
}

void EnemyCaChim::ChangeDirect(EnemyChangeDirect*) {}
