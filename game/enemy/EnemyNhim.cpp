/*
 * Switches the hedgehog between calm and burning by a timed routine, and lets inFire decide what a
 * stomp does. Walk and the end of a pause both restart that routine through RestartFireCycle,
 * while the start of a pause stops it.
 */
#include "game/enemy/EnemyNhim.hpp"

#include "game/framework/AppUtils.hpp"
#include "game/framework/EventConst.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/player/Player.hpp"

namespace {
constexpr std::string_view CALM_STATE = "EnemyNhimRun";
constexpr std::string_view FIRE_STATE = "EnemyNhimLua";
}  // namespace

void EnemyNhim::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &EnemyNhim::EventGamePause);
}

void EnemyNhim::Walk() {
    if (died) return;
    WalkWith(CALM_STATE);
    inFire = false;
    RestartFireCycle();
}

void EnemyNhim::PlayerJumpOnTop(Player& player) {
    if (died) return;
    if (inFire) {
        player.HitByEnemy();
    } else {
        SquashDie("EnemyNhimDie");
    }
}

void EnemyNhim::EventGamePause(GamePauseEvent& evt) {
    // The clock runs on while paused, so the cycle stops and starts again from its delay; the
    // flame stays as it was meanwhile.
    if (IsPausing(evt)) {
        StopRoutine(fireCycle);
    } else if (IsResuming(evt)) {
        RestartFireCycle();
    }
}

void EnemyNhim::RestartFireCycle() {
    // The old cycle goes first, because two running together would switch the flame at clashing
    // times.
    StopRoutine(fireCycle);
    fireCycle = StartRoutine(FireCycle());
}

engine::Routine EnemyNhim::FireCycle() {
    // The delay comes on top of a full calm phase: a delay of 1.5 s gives fire at 4.5 s, calm at
    // 7.5 s and fire again at 10.5 s.
    co_await engine::Wait(AppUtils::RandomFloat(0, MAX_FIRST_DELAY));
    if (died) co_return;
    co_await engine::Wait(PHASE_TIME);
    while (true) {
        // The routine ends here instead of waiting for play to go on; the resume event starts a
        // new one.
        if (!InPlay() || died) co_return;
        PlayState(FIRE_STATE);
        inFire = true;
        co_await engine::Wait(PHASE_TIME);
        if (!InPlay() || died) co_return;
        PlayState(CALM_STATE);
        inFire = false;
        co_await engine::Wait(PHASE_TIME);
    }
}
