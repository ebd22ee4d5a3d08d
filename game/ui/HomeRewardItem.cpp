/*
 * Switches the pictures of a reward slot, passing over an image or arrow that is not there.
 */
#include "game/ui/HomeRewardItem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"

void HomeRewardItem::SetActive(bool active) {
    const size_t entry = active ? 1 : 0;
    engine::Image* image = bacground.Get();
    // With a single sprite listed, entry 1 fails the size check and the picture stays.
    if (image && entry < bgSprites.size()) image->SetSprite(bgSprites[entry]);
}

void HomeRewardItem::ShowArrow(bool show) {
    if (engine::GameObject* up = arrowUp.Get()) up->SetActive(show);
    if (engine::GameObject* down = arrowDown.Get()) down->SetActive(show);
}
