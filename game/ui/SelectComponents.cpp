/*
 * Ties the names used in stored trees to C++ types and their members, so that a loaded object can
 * have its fields filled in by name. Each type is registered once under its class name, followed
 * by a chain of field names with member pointers. The strings are the stored side of the link: a
 * C++ member can be renamed freely, but a changed string no longer matches trees that use the old
 * one. State that the code computes while running is not registered.
 */
#include "game/ui/SelectComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "game/ui/DialogRevivePrefab.hpp"
#include "game/ui/ItemLevel.hpp"
#include "game/ui/LevelCompleteRewardItem.hpp"
#include "game/ui/SelectLevelScene.hpp"
#include "game/ui/TimeCountDown.hpp"

void RegisterSelectComponents(engine::ComponentRegistry& registry) {
    // `currentPage` and `isShowShop` are left out because the scene sets them itself. `item` is
    // the path of a prefab, not a reference to an object. `numLevelEachPage` is a divisor in the
    // scene's Start, so a stored value must not be 0.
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
    // `level` is absent because Display sets it. The order of both sprite lists matters, since
    // Display picks entries by index: 0 or 1 for the background, the star count for the stars.
    registry.Register<ItemLevel>("ItemLevel")
        .Field("imgBackground", &ItemLevel::imgBackground)
        .Field("textLevel", &ItemLevel::textLevel)
        .Field("imgStar", &ItemLevel::imgStar)
        .Field("spriteBgs", &ItemLevel::spriteBgs)
        .Field("spriteStars", &ItemLevel::spriteStars);
    // Here `btnResume` and `btnSettings` appear, which the other dialogs below do not register.
    registry.Register<DialogGamePausePrefab>("DialogGamePausePrefab")
        .Field("dialog", &DialogGamePausePrefab::dialog)
        .Field("btnRate", &DialogGamePausePrefab::btnRate)
        .Field("btnLeaderboard", &DialogGamePausePrefab::btnLeaderboard)
        .Field("btnShop", &DialogGamePausePrefab::btnShop)
        .Field("btnResume", &DialogGamePausePrefab::btnResume)
        .Field("btnRestart", &DialogGamePausePrefab::btnRestart)
        .Field("btnSelectLevel", &DialogGamePausePrefab::btnSelectLevel)
        .Field("btnSettings", &DialogGamePausePrefab::btnSettings);
    // `text` is this dialog's one label; its other entries are the dialog reference and buttons.
    registry.Register<DialogGameOverPrefab>("DialogGameOverPrefab")
        .Field("dialog", &DialogGameOverPrefab::dialog)
        .Field("btnRate", &DialogGameOverPrefab::btnRate)
        .Field("btnLeaderboard", &DialogGameOverPrefab::btnLeaderboard)
        .Field("btnShop", &DialogGameOverPrefab::btnShop)
        .Field("btnRestart", &DialogGameOverPrefab::btnRestart)
        .Field("btnSelectLevel", &DialogGameOverPrefab::btnSelectLevel)
        .Field("btnWatchVideo", &DialogGameOverPrefab::btnWatchVideo)
        .Field("text", &DialogGameOverPrefab::text);
    // The countdown is registered as a field of its own, next to the label for the remaining
    // revives.
    registry.Register<DialogRevivePrefab>("DialogRevivePrefab")
        .Field("dialog", &DialogRevivePrefab::dialog)
        .Field("btnOk", &DialogRevivePrefab::btnOk)
        .Field("btnCancel", &DialogRevivePrefab::btnCancel)
        .Field("timeCountDown", &DialogRevivePrefab::timeCountDown)
        .Field("textRemainNumRevive", &DialogRevivePrefab::textRemainNumRevive);
    // `spriteStars` is a list of its own here, separate from the one that ItemLevel registers
    // under the same name.
    registry.Register<DialogLevelCompletePrefab>("DialogLevelCompletePrefab")
        .Field("dialog", &DialogLevelCompletePrefab::dialog)
        .Field("btnRate", &DialogLevelCompletePrefab::btnRate)
        .Field("btnLeaderboard", &DialogLevelCompletePrefab::btnLeaderboard)
        .Field("btnShop", &DialogLevelCompletePrefab::btnShop)
        .Field("btnRestart", &DialogLevelCompletePrefab::btnRestart)
        .Field("btnSelectLevel", &DialogLevelCompletePrefab::btnSelectLevel)
        .Field("btnNextLevel", &DialogLevelCompletePrefab::btnNextLevel)
        .Field("btnWatchVideo", &DialogLevelCompletePrefab::btnWatchVideo)
        .Field("textScore", &DialogLevelCompletePrefab::textScore)
        .Field("textHighScore", &DialogLevelCompletePrefab::textHighScore)
        .Field("imgStar", &DialogLevelCompletePrefab::imgStar)
        .Field("spriteStars", &DialogLevelCompletePrefab::spriteStars)
        .Field("textVideoRewardCoin", &DialogLevelCompletePrefab::textVideoRewardCoin);
    // The key "bacground" is spelled like the member, and stored trees must use that same
    // spelling. `bgSprites` needs the normal look first and the highlighted one second, because
    // SetActive picks by index.
    registry.Register<LevelCompleteRewardItem>("LevelCompleteRewardItem")
        .Field("coin", &LevelCompleteRewardItem::coin)
        .Field("bgSprites", &LevelCompleteRewardItem::bgSprites)
        .Field("bacground", &LevelCompleteRewardItem::bacground)
        .Field("arrowUp", &LevelCompleteRewardItem::arrowUp)
        .Field("arrowDown", &LevelCompleteRewardItem::arrowDown);
    // `items` links the dialog to its wheel slots, whose prizes and looks are set through the
    // registration above.
    registry.Register<DialogLevelCompleteRewardPrefab>("DialogLevelCompleteRewardPrefab")
        .Field("dialog", &DialogLevelCompleteRewardPrefab::dialog)
        .Field("btnClaim", &DialogLevelCompleteRewardPrefab::btnClaim)
        .Field("btnGetMoreCoin", &DialogLevelCompleteRewardPrefab::btnGetMoreCoin)
        .Field("btnNoThanks", &DialogLevelCompleteRewardPrefab::btnNoThanks)
        .Field("items", &DialogLevelCompleteRewardPrefab::items)
        .Field("textMoreCoin", &DialogLevelCompleteRewardPrefab::textMoreCoin);
}
