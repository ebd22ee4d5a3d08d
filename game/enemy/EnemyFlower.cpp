/*
 * Moves the plant with a looping tween instead of a per-frame step, which is why Update is empty.
 * Start records the sunken position, Walk starts the routine that waits a random moment and builds
 * the loop, and a pause event is passed on to freeze that same sequence. Death ends the loop and
 * sinks the plant with a separate tween before removing it.
 */
#include "game/enemy/EnemyFlower.hpp"

#include "engine/core/GameObject.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/player/Player.hpp"

namespace {
constexpr float MAX_START_DELAY = 2;  // seconds; plants in a row do not rise together
constexpr double RISE_TIME = 2, HOLD_UP_TIME = 1, SINK_TIME = 2, HOLD_DOWN_TIME = 2;
constexpr double DIE_SINK_TIME = 1;
}  // namespace

void EnemyFlower::Start() {
    // The place it was put is the bottom of its travel; Rise and EnemyDie both return to this
    // height.
    normalPos = transform().position().XY();
    Enemy::Start();
}

void EnemyFlower::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &EnemyFlower::EventGamePause);
}

// It neither falls nor leaves by the screen's bottom edge: it lives in its pipe.
void EnemyFlower::Update() {}

// It meets no other enemy.
void EnemyFlower::OnTriggerEnter2D(engine::Collider2D&) {}

void EnemyFlower::Walk() {
    if (!died) StartRoutine(Rise());
}

engine::Routine EnemyFlower::Rise() {
    co_await engine::Wait(AppUtils::RandomFloat(0, MAX_START_DELAY));
    if (died) co_return;  // a plant killed before it first rose stays down
    PlayState(animRun);
    const float z = transform().position().z;
    const engine::Vec3 down{normalPos.x, normalPos.y, z}, up{normalPos.x, normalPos.y + moveToY, z};
    sequence = engine::Tween::Sequence(gameObject());
    // A move to the place already reached serves as a pause. One loop is 2 s up, 1 s held, 2 s
    // down and 2 s held, 7 s in all.
    sequence.Append(engine::Tween::Move(transform(), up, RISE_TIME))
        .Append(engine::Tween::Move(transform(), up, HOLD_UP_TIME))
        .Append(engine::Tween::Move(transform(), down, SINK_TIME))
        .Append(engine::Tween::Move(transform(), down, HOLD_DOWN_TIME))
        .SetLoops(engine::ENDLESS_LOOPS);
}

void EnemyFlower::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}

bool EnemyFlower::EnemyDie(int) {
    // A second hit returns false here, so one plant is counted as killed once.
    if (died) return false;
    died = true;
    SwitchOffBody();
    PlayState(animDie);
    // The endless loop has to end before the sinking move starts, or both tweens would set the
    // position.
    sequence.Kill();
    const engine::Vec3 at = transform().position();
    // The plant sinks from wherever it is now, and is removed only when it is down; the kill is
    // counted at once.
    engine::Tween::Move(transform(), {at.x, normalPos.y, at.z}, DIE_SINK_TIME).OnComplete([this] {
        Remove();
    });
    KillOneEnemy();
    return true;
}

void EnemyFlower::EventGamePause(GamePauseEvent& event) {
    EnemySession::FreezeTween(*this, event, sequence);
}
