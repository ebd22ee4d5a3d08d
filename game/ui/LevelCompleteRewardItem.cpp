/*
 * Switches one slot's background sprite and its two arrows independently of each other.
 */
#include "game/ui/LevelCompleteRewardItem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/ui/PictureList.hpp"

// Swaps the background sprite only; unlike ShowArrow, it does not activate or deactivate an
// object.
void LevelCompleteRewardItem::SetActive(bool active) {
    engine::Image* bg = bacground.Get();
    if (!bg) return;
    if (const std::string* sprite = PictureAt(bgSprites, active ? 1 : 0, "LevelCompleteRewardItem")) bg->SetSprite(*sprite);
}

void LevelCompleteRewardItem::ShowArrow(bool show) {
    if (engine::GameObject* up = arrowUp.Get()) up->SetActive(show);
    if (engine::GameObject* down = arrowDown.Get()) down->SetActive(show);
}
