#pragma once
#include <string>
#include <vector>

#include "engine/core/Weak.hpp"
#include "game/ui/BaseScene.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class BaseButton;

// The controller of the level-select screen: pages of 16 level buttons with their own
// backgrounds, opened on the page of the level played last, whose button has the keys' focus.
class SelectLevelScene : public BaseScene {
public:
    engine::Weak<BaseButton> btnBack;
    engine::Weak<BaseButton> btnNext;
    engine::Weak<BaseButton> btnPrev;
    engine::Weak<BaseButton> btnShop;
    // Its children are the level buttons of the page shown.
    engine::Weak<engine::GameObject> grid;
    // The stored level button copied for each level.
    std::string item = "Prefabs/ItemLevel";
    engine::Weak<engine::Image> imgBg;
    // Entry p - 1 for page p.
    std::vector<std::string> spriteBgs;
    int numLevelEachPage = 16;
    int numPage = 6;
    int currentPage = 1;
    // The shop opened from this screen is open.
    bool isShowShop = false;

    void Start() override;
    void Update() override;

    void LoadGridLevel(int page);

private:
    void OnLevelClick(int level, bool unlocked);
};
