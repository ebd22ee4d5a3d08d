#pragma once
#include <cstdint>

#include "engine/core/Math.hpp"

// A checkpoint's snapshot of the attempt, taken when the hero passes it: a revive resumes there
// with these counters and this time left (MileStone::MileStoneValue).
struct MileStoneValue {
    std::int32_t id = 0;
    float currentGameTime = 0;
    std::int32_t currentGameCoin = 0;
    std::int32_t currentGameScore = 0;
    engine::Vec2 pos;
    std::int32_t numKilledEnemy = 0;
    std::int32_t numKilledStarEnemy = 0;
    std::int32_t numCollectedCoin = 0;
    std::int32_t numBreakedBrick = 0;
};
