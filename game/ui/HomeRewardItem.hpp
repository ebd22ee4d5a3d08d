#pragma once
#include <string>
#include <vector>

#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// One slot of the home reward wheel: its prize, and the looks of being pointed at and chosen.
class HomeRewardItem : public BaseBehaviour {
public:
    enum class HomeRewardType : int { COIN = 0, POWER = 1, BULLET = 2 };

    HomeRewardType type = HomeRewardType::COIN;
    int numReward = 0;
    // Entry 0 normal, entry 1 highlighted.
    std::vector<std::string> bgSprites;
    engine::Weak<engine::Image> bacground;
    engine::Weak<engine::GameObject> arrowUp;
    engine::Weak<engine::GameObject> arrowDown;

    void SetActive(bool active);
    void ShowArrow(bool show);
};
