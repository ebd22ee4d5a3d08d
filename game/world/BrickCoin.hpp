#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/world/BaseBrick.hpp"

namespace engine {
class GameObject;
}

// The coin brick: gives one coin per strike while coins remain.
class BrickCoin : public BaseBrick {
public:
    static constexpr int COIN_SCORE = 50;
    // While a coin rises out of it the brick draws above the coin.
    static constexpr int SORTING_ORDER_HIT = 6;
    static constexpr double RESTORE_SECONDS = 0.5;
    static constexpr float COIN_UP_SCALE = 0.9f;

    std::int32_t numCoin = 1;
    engine::Weak<engine::GameObject> normalBlock, disableBlock;
    // The stored tree of the coin that flies out (a CoinUp).
    std::string coinUp = "Prefabs/LevelObjects/CoinUp";
    // The restore timer of the last hit, inactive when none runs.
    engine::Tween tween;

    void Start() override;
    void HandlerPlayerHeadCollision(LevelHero& player) override;

private:
    void ThrowCoin();
    void RaiseAboveCoin();
    int normalSortingOrder_ = 0;
};
