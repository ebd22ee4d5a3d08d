#pragma once
#include <string>
#include <vector>

#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One button of the level-select grid: the level's number and stars when it is open, a locked
// look without number otherwise.
class ItemLevel : public BaseBehaviour {
public:
    engine::Weak<engine::Image> imgBackground;
    engine::Weak<engine::Text> textLevel;
    engine::Weak<engine::Image> imgStar;
    // Entry 0 unlocked, entry 1 locked.
    std::vector<std::string> spriteBgs;
    // Entry k shows k stars (k = 0 to 3).
    std::vector<std::string> spriteStars;
    int level = 0;

    void Display(int newLevel, bool unlock, int numStar);
};
