#pragma once
#include "game/framework/BaseBehaviour.hpp"

// The coin that flies out of a coin brick: rises and goes.
class CoinUp : public BaseBehaviour {
public:
    static constexpr float RISE = 2;  // units
    static constexpr double RISE_SECONDS = 0.5;

    void FlyUp();
};
