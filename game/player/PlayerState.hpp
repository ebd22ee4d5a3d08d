#pragma once

// The hero's states; PAUSE is the trip through a pipe.
enum class PlayerState : int {
    IDLE = 0,
    RUN = 1,
    JUMP = 2,
    DIE = 3,
    FALL_IN_FLAG = 4,
    RUN_TO_CASTLE = 5,
    FINISH = 6,
    PAUSE = 7,
    SWIM = 8,
    FALL_WHEN_DIE = 9,
};

// The animation state shown for a hero state, or nullptr when the state keeps the picture it
// has. In water the hero has its own three pictures; on land star power wins over the shooting
// form. The big form has no pictures of its own: it is shown by scale.
const char* PlayerAnimationName(PlayerState state, bool inSea, bool isStar, bool isBullet);
