#pragma once
#include <cstdint>

#include "game/enemy/Enemy.hpp"

// A boss: an enemy with hit points that flies a fixed route and scores 1000 when worn down.
class Boss : public Enemy {
public:
    std::int32_t bossId = 0;
};
