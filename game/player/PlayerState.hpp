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
