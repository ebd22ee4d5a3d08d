#include "game/ui/SelectComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/session/BaseButton.hpp"
#include "game/ui/ItemLevel.hpp"
#include "game/ui/SelectLevelScene.hpp"

void RegisterSelectComponents(engine::ComponentRegistry& registry) {
    registry.Register<SelectLevelScene>("SelectLevelScene")
        .Field("btnBack", &SelectLevelScene::btnBack)
        .Field("btnNext", &SelectLevelScene::btnNext)
        .Field("btnPrev", &SelectLevelScene::btnPrev)
        .Field("btnShop", &SelectLevelScene::btnShop)
        .Field("grid", &SelectLevelScene::grid)
        .Field("item", &SelectLevelScene::item)
        .Field("imgBg", &SelectLevelScene::imgBg)
        .Field("spriteBgs", &SelectLevelScene::spriteBgs)
        .Field("numLevelEachPage", &SelectLevelScene::numLevelEachPage)
        .Field("numPage", &SelectLevelScene::numPage);
    registry.Register<ItemLevel>("ItemLevel")
        .Field("imgBackground", &ItemLevel::imgBackground)
        .Field("textLevel", &ItemLevel::textLevel)
        .Field("imgStar", &ItemLevel::imgStar)
        .Field("spriteBgs", &ItemLevel::spriteBgs)
        .Field("spriteStars", &ItemLevel::spriteStars);
}
