/*
 * Buys from the shop with coins and with rewarded videos, then checks the rows, the balance, the
 * toasts and the boosters owned. HOME is loaded first in each test, and the shop opens over it.
 * Coins and boosters are kept with the player and video counts with the product catalogue, so both
 * outlast the dialog that shows them. Rows are looked up by product for each click, and a new
 * dialog is fetched after each opening.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/data/GameManager.hpp"
#include "game/ui/DialogConfirmPrefab.hpp"
#include "game/ui/DialogShop.hpp"
#include "game/ui/DialogShopPrefab.hpp"
#include "game/ui/HomeScene.hpp"
#include "game/ui/ShopItem.hpp"
#include "support/HomeUiFixture.hpp"

namespace {
class ShopTest : public HomeUiFixture {
protected:
    void OpenShop() {
        std::make_shared<DialogShop>(Recorder())->Show();
        Steps(30);  // the opening effect
        shop = Open<DialogShopPrefab>();
        ASSERT_NE(shop, nullptr);
    }
    // Finds a row by its product and not by its place in the list. It gives null when no such row
    // is there, so the callers that use the result directly need an open shop.
    ShopItem* Row(ProductType type) {
        for (ShopItem* row : runtime->FindObjectsOfType<ShopItem>()) {
            if (row->productType == type) return row;
        }
        return nullptr;
    }
    std::string VideoLabel(ProductType type) { return TextOf(Row(type)->textWatchVideo); }
    // Valid only while that dialog is open; closing it removes the object, and the next OpenShop
    // fetches the new one.
    DialogShopPrefab* shop = nullptr;
};
}  // namespace

TEST_F(ShopTest, RowsFollowTheCatalogue) {
    LoadHome();
    OpenShop();
    ASSERT_EQ(runtime->FindObjectsOfType<ShopItem>().size(), 4u);
    struct Case {
        ProductType type;
        const char* value;
        const char* button;
        bool buyShown;
        const char* video;
    };
    // Coins can only be earned by video, so that row hides its buy button. The boosters start at 0
    // of the videos they cost: 2 for power, 3 for each of the others.
    for (const Case& c : {Case{ProductType::WATCH_VIDEO, "50 coins", "WATCH VIDEO", false, "WATCH\nVIDEO"},
                          Case{ProductType::POWER, "Power", "200 coins", true, "0/2 VIDEOS"},
                          Case{ProductType::BULLET, "Bullet", "300 coins", true, "0/3 VIDEOS"},
                          Case{ProductType::SHOW_HIDDEN_BLOCK, "Show Hidden Blocks", "300 coins", true, "0/3 VIDEOS"}}) {
        ShopItem* row = Row(c.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(TextOf(row->textValue), c.value);
        EXPECT_EQ(TextOf(row->textButton), c.button);
        EXPECT_EQ(row->btnBuy->gameObject()->activeSelf(), c.buyShown) << c.value;
        EXPECT_EQ(VideoLabel(c.type), c.video);
        EXPECT_FALSE(row->textPrice->gameObject()->activeSelf());
    }
}

TEST_F(ShopTest, CoinsBuyBoostersOnlyWhenThereAreEnough) {
    LoadHome();
    GameManager::Get().me.UpdateCoin(150);
    OpenShop();
    EXPECT_EQ(TextOf(shop->textCoin), "150");
    // 150 coins are 50 short of the price of power, so neither the balance nor the booster count
    // may move.
    Click(Row(ProductType::POWER)->btnBuy);
    Steps(2);
    EXPECT_EQ(ToastText(), "Not enough coin");
    EXPECT_EQ(GameManager::Get().me.coin, 150);
    EXPECT_EQ(GameManager::Get().me.buyPower, 0);

    // The amount is added, 150 + 350 = 500, which pays for one bullet at 300 and leaves 200.
    GameManager::Get().me.UpdateCoin(350);
    EXPECT_EQ(TextOf(shop->textCoin), "500") << "follows UPDATE_COIN";
    Click(Row(ProductType::BULLET)->btnBuy);
    Steps(2);
    EXPECT_EQ(GameManager::Get().me.buyBullet, 1);
    EXPECT_EQ(GameManager::Get().me.coin, 200);
    EXPECT_EQ(TextOf(shop->textBuyBullet), "1x");
    EXPECT_EQ(TextOf(shop->textCoin), "200");
    EXPECT_EQ(ToastText(), "You get 1 bullet for next game");
    EXPECT_EQ(User::LoadFromLocal()->buyBullet, 1) << "bought through the stored record";

    Click(Row(ProductType::SHOW_HIDDEN_BLOCK)->btnBuy);
    Steps(2);
    EXPECT_EQ(ToastText(), "Not enough coin") << "200 coins do not buy a 300-coin booster";
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 0);
}

TEST_F(ShopTest, VideosCountAcrossOpeningsAndGrantOnTheLast) {
    LoadHome();
    OpenShop();
    // The first of two videos only moves the count. The toast names those still to watch, 2 - 1 =
    // 1, and nothing is granted yet.
    Click(Row(ProductType::POWER)->btnWatchVideo);
    WatchVideo();
    EXPECT_EQ(ToastText(), "Watch video successfully! You need watch 1 videos to get reward");
    EXPECT_EQ(VideoLabel(ProductType::POWER), "1/2 VIDEOS");
    EXPECT_EQ(GameManager::Get().me.buyPower, 0);
    // The second video makes it 2 of 2, which grants the booster and starts the count again at 0.
    Click(Row(ProductType::POWER)->btnWatchVideo);
    WatchVideo();
    EXPECT_EQ(GameManager::Get().me.buyPower, 1);
    EXPECT_EQ(ToastText(), "You get 1 power for next game");
    EXPECT_EQ(VideoLabel(ProductType::POWER), "0/2 VIDEOS");
    EXPECT_EQ(TextOf(shop->textBuyPower), "1x");

    Click(Row(ProductType::WATCH_VIDEO)->btnWatchVideo);
    WatchVideo();
    EXPECT_EQ(GameManager::Get().me.coin, 50);
    EXPECT_EQ(ToastText(), "You get 50 coins from watch video reward");
    // One video is enough here, so the count is back at 0 at once. The label, which read WATCH
    // VIDEO before, has turned into a count.
    EXPECT_EQ(VideoLabel(ProductType::WATCH_VIDEO), "0/1 VIDEOS");

    // Watches one of three and closes the shop, to see whether a count that is only begun survives
    // the dialog.
    Click(Row(ProductType::BULLET)->btnWatchVideo);
    WatchVideo();
    Click(shop->btnClose);
    Steps(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], DialogShop::ACTION_CLOSE);
    EXPECT_EQ(ToastText(), "") << "closing the shop removes its toast";
    OpenShop();
    EXPECT_EQ(VideoLabel(ProductType::BULLET), "1/3 VIDEOS") << "progress lives as long as the run";
    // Clears the counts while the shop is still open, so the label is read only after closing and
    // opening it again.
    ProductInfo::InitProducts();  // what a new start of the application sees
    Click(shop->btnClose);
    Steps(2);
    OpenShop();
    EXPECT_EQ(VideoLabel(ProductType::BULLET), "0/3 VIDEOS");
}

TEST_F(ShopTest, AFailedVideoChangesNothing) {
    LoadHome();
    OpenShop();
    VideosEndEarly();
    Click(Row(ProductType::BULLET)->btnWatchVideo);
    WatchVideo();
    EXPECT_EQ(ToastText(), "Get reward fail! Please try again");
    EXPECT_EQ(VideoLabel(ProductType::BULLET), "0/3 VIDEOS");
    // Read from the catalogue too, since the label alone could be out of date.
    EXPECT_EQ(ProductInfo::Find(ProductType::BULLET)->watchedVideo, 0);
}

TEST_F(ShopTest, BackKeyClosesOnceAndTheHomeScreenDoesNotAskToQuit) {
    LoadHome();
    // Opened by the home screen's own button and not by OpenShop, because the home scene has to
    // raise its flag and receive the shop's report.
    Click(Open<HomeScene>()->btnAddCoin);
    Steps(30);
    shop = Open<DialogShopPrefab>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Open<HomeScene>()->isShowDialog);
    // One press must serve one screen: the shop closes, and the home scene, which answers the same
    // key with the quit question when no dialog is open, stays silent.
    PressBack();
    Steps(2);
    EXPECT_EQ(Open<DialogShopPrefab>(), nullptr);
    EXPECT_FALSE(Open<HomeScene>()->isShowDialog) << "the shop's report clears the flag";
    EXPECT_EQ(runtime->FindObjectsOfType<DialogConfirmPrefab>().size(), 0u);
}
