/*
 * Turns a level number, its open state and its star count into one button's sprites and text,
 * skipping a part whose reference is empty.
 */
#include "game/ui/ItemLevel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/ui/PictureList.hpp"

void ItemLevel::Display(int newLevel, bool unlock, int numStar) {
    level = newLevel;
    if (engine::Image* bg = imgBackground.Get()) {
        if (const std::string* sprite = PictureAt(spriteBgs, unlock ? 0 : 1, "ItemLevel background")) bg->SetSprite(*sprite);
    }
    if (engine::Image* stars = imgStar.Get()) {
        if (const std::string* sprite = PictureAt(spriteStars, numStar, "ItemLevel stars")) stars->SetSprite(*sprite);
    }
    if (engine::Text* text = textLevel.Get()) {
        text->text = AppUtils::FormatNumber(static_cast<std::int64_t>(newLevel));
        // A locked level's number is still written; hiding the text's object is what keeps it from
        // view.
        text->gameObject()->SetActive(unlock);
    }
}
