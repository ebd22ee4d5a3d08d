/*
 * Makes the home screen, its dialogs and the item types inside them available to stored trees by
 * name. Each block registers one type and chains its fields onto it, a key string beside a member
 * pointer. Nothing is built or shown here; the behaviour lives in the classes themselves, which
 * work with whatever the fields were given. The blocks share no state beyond the registry passed
 * in.
 */
#include "game/ui/HomeComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/DialogAchievementPrefab.hpp"
#include "game/ui/DialogConfirmPrefab.hpp"
#include "game/ui/DialogHomeRewardPrefab.hpp"
#include "game/ui/DialogLeaderBoardPrefab.hpp"
#include "game/ui/DialogRatePrefab.hpp"
#include "game/ui/DialogSettingsPrefab.hpp"
#include "game/ui/DialogShopPrefab.hpp"
#include "game/ui/HomeRewardItem.hpp"
#include "game/ui/HomeScene.hpp"
#include "game/ui/ShopItem.hpp"

// There is no Contains check as in RegisterSoundComponents, so a second call on the same registry
// registers every name again. A key is plain text that the compiler cannot compare with the stored
// trees: change one only together with the data that uses it.
void RegisterHomeComponents(engine::ComponentRegistry& registry) {
    // Only authored references are listed. The isShowDialog flag and the run's state are left out
    // because HomeScene sets them while it runs. Every button and the coin text are checked for
    // null before use, so a tree that leaves one out loses just that action or label.
    registry.Register<HomeScene>("HomeScene")
        .Field("btnPlay", &HomeScene::btnPlay)
        .Field("btnLeaderboard", &HomeScene::btnLeaderboard)
        .Field("btnAddCoin", &HomeScene::btnAddCoin)
        .Field("btnSound", &HomeScene::btnSound)
        .Field("btnMusic", &HomeScene::btnMusic)
        .Field("btnVideoReward", &HomeScene::btnVideoReward)
        .Field("btnRate", &HomeScene::btnRate)
        .Field("btnAchievement", &HomeScene::btnAchievement)
        .Field("btnSettings", &HomeScene::btnSettings)
        .Field("textCoin", &HomeScene::textCoin);
    // Holds the fields of the shop as a whole; those of a single item are registered under
    // ShopItem below.
    registry.Register<DialogShopPrefab>("DialogShopPrefab")
        .Field("dialog", &DialogShopPrefab::dialog)
        .Field("btnClose", &DialogShopPrefab::btnClose)
        .Field("list", &DialogShopPrefab::list)
        .Field("shopItemPrefab", &DialogShopPrefab::shopItemPrefab)
        .Field("rowSpacing", &DialogShopPrefab::rowSpacing)
        .Field("textCoin", &DialogShopPrefab::textCoin)
        .Field("textBuyPower", &DialogShopPrefab::textBuyPower)
        .Field("textBuyBullet", &DialogShopPrefab::textBuyBullet)
        .Field("textBuyShowBlock", &DialogShopPrefab::textBuyShowBlock);
    registry.Register<ShopItem>("ShopItem")
        .Field("textValue", &ShopItem::textValue)
        .Field("textPrice", &ShopItem::textPrice)
        .Field("imgIcon", &ShopItem::imgIcon)
        .Field("iconSprites", &ShopItem::iconSprites)
        .Field("btnBuy", &ShopItem::btnBuy)
        .Field("btnWatchVideo", &ShopItem::btnWatchVideo)
        .Field("textWatchVideo", &ShopItem::textWatchVideo)
        .Field("textButton", &ShopItem::textButton);
    // The slots named by items carry their own prize and pictures, registered under
    // HomeRewardItem.
    registry.Register<DialogHomeRewardPrefab>("DialogHomeRewardPrefab")
        .Field("dialog", &DialogHomeRewardPrefab::dialog)
        .Field("btnClaim", &DialogHomeRewardPrefab::btnClaim)
        .Field("btnNoThanks", &DialogHomeRewardPrefab::btnNoThanks)
        .Field("items", &DialogHomeRewardPrefab::items);
    // The order inside bgSprites matters, because HomeRewardItem::SetActive takes entry 0 for the
    // normal look and entry 1 for the highlighted one. The key bacground is spelled like the
    // member; correcting the key alone would part it from trees stored with this spelling.
    registry.Register<HomeRewardItem>("HomeRewardItem")
        .Field("type", &HomeRewardItem::type)
        .Field("numReward", &HomeRewardItem::numReward)
        .Field("bgSprites", &HomeRewardItem::bgSprites)
        .Field("bacground", &HomeRewardItem::bacground)
        .Field("arrowUp", &HomeRewardItem::arrowUp)
        .Field("arrowDown", &HomeRewardItem::arrowDown);
    registry.Register<DialogRatePrefab>("DialogRatePrefab")
        .Field("dialog", &DialogRatePrefab::dialog)
        .Field("btnCancel", &DialogRatePrefab::btnCancel)
        .Field("btnStar1To4", &DialogRatePrefab::btnStar1To4)
        .Field("btnStar5", &DialogRatePrefab::btnStar5);
    registry.Register<DialogConfirmPrefab>("DialogConfirmPrefab")
        .Field("dialog", &DialogConfirmPrefab::dialog)
        .Field("btnOk", &DialogConfirmPrefab::btnOk)
        .Field("btnCancel", &DialogConfirmPrefab::btnCancel)
        .Field("textContent", &DialogConfirmPrefab::textContent);
    registry.Register<DialogLeaderBoardPrefab>("DialogLeaderBoardPrefab")
        .Field("dialog", &DialogLeaderBoardPrefab::dialog)
        .Field("btnClose", &DialogLeaderBoardPrefab::btnClose);
    // A new control in the settings dialog needs both a member in DialogSettingsPrefab and a line
    // in this chain; with the member alone, a stored tree has no key by which to fill it.
    registry.Register<DialogSettingsPrefab>("DialogSettingsPrefab")
        .Field("dialog", &DialogSettingsPrefab::dialog)
        .Field("btnClose", &DialogSettingsPrefab::btnClose)
        .Field("btnGeneral", &DialogSettingsPrefab::btnGeneral)
        .Field("btnControls", &DialogSettingsPrefab::btnControls)
        .Field("pageGeneral", &DialogSettingsPrefab::pageGeneral)
        .Field("pageControls", &DialogSettingsPrefab::pageControls)
        .Field("sliderMusic", &DialogSettingsPrefab::sliderMusic)
        .Field("sliderSound", &DialogSettingsPrefab::sliderSound)
        .Field("sliderTouchSize", &DialogSettingsPrefab::sliderTouchSize)
        .Field("sliderTouchOpacity", &DialogSettingsPrefab::sliderTouchOpacity)
        .Field("textMusic", &DialogSettingsPrefab::textMusic)
        .Field("textSound", &DialogSettingsPrefab::textSound)
        .Field("textTouchSize", &DialogSettingsPrefab::textTouchSize)
        .Field("textTouchOpacity", &DialogSettingsPrefab::textTouchOpacity)
        .Field("btnFullscreen", &DialogSettingsPrefab::btnFullscreen)
        .Field("btnLanguage", &DialogSettingsPrefab::btnLanguage)
        .Field("btnPauseOnFocusLoss", &DialogSettingsPrefab::btnPauseOnFocusLoss)
        .Field("btnLedgeGrace", &DialogSettingsPrefab::btnLedgeGrace)
        .Field("btnJumpBuffer", &DialogSettingsPrefab::btnJumpBuffer)
        .Field("btnSteadyEffects", &DialogSettingsPrefab::btnSteadyEffects)
        .Field("actionLabels", &DialogSettingsPrefab::actionLabels)
        .Field("keyButtons", &DialogSettingsPrefab::keyButtons)
        .Field("padButtons", &DialogSettingsPrefab::padButtons)
        .Field("textConflicts", &DialogSettingsPrefab::textConflicts)
        .Field("btnReset", &DialogSettingsPrefab::btnReset);
    // Keys such as dialog, btnClose and textContent recur in several blocks. Each chain hangs on
    // its own Register call, so a repeated key refers to the member of that block's type.
    registry.Register<DialogAchievementPrefab>("DialogAchievementPrefab")
        .Field("dialog", &DialogAchievementPrefab::dialog)
        .Field("btnClose", &DialogAchievementPrefab::btnClose)
        .Field("textContent", &DialogAchievementPrefab::textContent);
}
