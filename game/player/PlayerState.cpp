/*
 * Turns the hero's state and form into the name of an animation. Water is looked at first, then
 * the state, and last the form. The names are literals, so callers need not free them.
 */
#include "game/player/PlayerState.hpp"

namespace {
const char* ByForm(bool isStar, bool isBullet, const char* star, const char* shooting, const char* small) {
    if (isStar) return star;
    return isBullet ? shooting : small;
}
}  // namespace

const char* PlayerAnimationName(PlayerState state, bool inSea, bool isStar, bool isBullet) {
    if (inSea) {
        if (state == PlayerState::SWIM) return "MiniSwim";
        return state == PlayerState::IDLE ? "MiniIdle" : "MiniRun";
    }
    switch (state) {
        case PlayerState::IDLE:
            return ByForm(isStar, isBullet, "StarIdle", "PinballIdle", "MiniIdle");
        case PlayerState::RUN:
        case PlayerState::RUN_TO_CASTLE:
            return ByForm(isStar, isBullet, "StarRun", "PinballRun", "MiniRun");
        case PlayerState::JUMP:
            return ByForm(isStar, isBullet, "StarJump", "PinballJump", "MiniJump");
        case PlayerState::DIE:
        case PlayerState::FALL_WHEN_DIE:
            return "MiniDie";
        // FALL_IN_FLAG, FINISH and PAUSE end here, as does SWIM once the hero is out of the water.
        default:
            return nullptr;
    }
}
