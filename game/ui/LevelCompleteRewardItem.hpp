#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// One slot of the level reward wheel: its coin prize, a highlighted look while the wheel points
// at it and two arrows once the wheel has stopped on it.
class LevelCompleteRewardItem : public engine::Behaviour {
public:
    std::int64_t coin = 0;
    // Entry 0 normal, entry 1 highlighted.
    std::vector<std::string> bgSprites;
    engine::Weak<engine::Image> bacground;
    engine::Weak<engine::GameObject> arrowUp;
    engine::Weak<engine::GameObject> arrowDown;

    void SetActive(bool active);
    void ShowArrow(bool show);
};
