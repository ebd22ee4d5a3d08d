#include "game/ui/ItemLevel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/AppUtils.hpp"

namespace {
// The picture of `index`, or nothing (logged) when the stored button lacks it.
const std::string* Picture(const std::vector<std::string>& pictures, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) {
        engine::Log::Error(std::string("ItemLevel: no ") + what + " picture " + std::to_string(index));
        return nullptr;
    }
    return &pictures[static_cast<size_t>(index)];
}
}  // namespace

void ItemLevel::Display(int newLevel, bool unlock, int numStar) {
    level = newLevel;
    if (engine::Image* bg = imgBackground.Get()) {
        if (const std::string* sprite = Picture(spriteBgs, unlock ? 0 : 1, "background")) bg->SetSprite(*sprite);
    }
    if (engine::Image* stars = imgStar.Get()) {
        if (const std::string* sprite = Picture(spriteStars, numStar, "star")) stars->SetSprite(*sprite);
    }
    if (engine::Text* text = textLevel.Get()) {
        text->text = AppUtils::FormatNumber(static_cast<std::int64_t>(newLevel));
        text->gameObject()->SetActive(unlock);
    }
}
