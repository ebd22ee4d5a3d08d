/*
 * Drives the level select screen with simulated touches and keys. The progress held by GameManager
 * decides which page of sixteen levels opens and which stars and locks it shows, so the tests set
 * it before they call Open. Touches go to the centre of an element as laid out, which needs the
 * grid to have placed its cells first. Results are read from the scene's fields, the pictures, the
 * toast and the active scene.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/DialogService.hpp"
#include "game/ui/DialogShopPrefab.hpp"
#include "game/ui/ItemLevel.hpp"
#include "game/ui/SelectLevelScene.hpp"
#include "game/ui/ToastPrefab.hpp"
#include "support/UiFixture.hpp"
#include "support/UiTaps.hpp"

using engine::Input;

namespace {
class SelectLevelTest : public UiFixture {
protected:
    // The reference belongs to the scene just loaded, so a test that leaves and comes back has to
    // take a new one. Finding exactly one scene also shows that the one before is gone.
    SelectLevelScene& Open() {
        runtime->scenes().LoadSceneAsync("SELECTLEVEL");
        Frame();
        Frame();  // the grid lays the page out
        auto scenes = runtime->FindObjectsOfType<SelectLevelScene>();
        EXPECT_EQ(scenes.size(), 1u);
        return *scenes.front();
    }
    std::vector<ItemLevel*> Items() {
        std::vector<ItemLevel*> items;
        for (engine::Transform* child : engine::GameObject::Find("Grid")->transform().children()) {
            // Children already destroyed are passed over, so that cells of a page just left do not
            // count as items.
            if (child->gameObject().IsAlive()) items.push_back(child->gameObject().GetComponent<ItemLevel>());
        }
        return items;
    }
    // Searches the page on show only: level 81 is found on page 6 and gives null on any other.
    ItemLevel* Item(int level) {
        for (ItemLevel* item : Items()) {
            if (item->level == level) return item;
        }
        return nullptr;
    }
    void Tap(const engine::GameObject& element) {
        // Worked out once before the press, so that the release lands on the same point even if
        // the layout moves in between.
        const engine::Vec2 at = CentreOf(element);
        Frame([at] { Input::TouchDown(0, at); });
        Frame([at] { Input::TouchUp(0, at); });
    }
    static std::string Picture(const engine::Weak<engine::Image>& image) { return image->sprite(); }
    // No toast reads as an empty text, which lets a test check that nothing was said.
    std::string ToastText() {
        auto toasts = runtime->FindObjectsOfType<ToastPrefab>();
        return toasts.empty() ? "" : toasts.front()->textContent->text;
    }
};
}  // namespace

TEST_F(SelectLevelTest, OpensOnThePageOfTheLevelPlayedLast) {
    struct Case {
        int lastPlayed, page;
    };
    // The cases sit on the page borders: 16 is the last level of page 1, 17 the first of page 2,
    // and 80 the last of page 5.
    for (Case c : {Case{1, 1}, Case{16, 1}, Case{17, 2}, Case{80, 5}}) {
        SCOPED_TRACE(c.lastPlayed);
        GameManager::SetLastLevelPlay(c.lastPlayed);
        SelectLevelScene& scene = Open();
        EXPECT_EQ(scene.currentPage, c.page);
        std::vector<ItemLevel*> items = Items();
        ASSERT_EQ(items.size(), 16u);
        // On page 2 the first item is (2 - 1) * 16 + 1 = 17 and the last is 32.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->level, (c.page - 1) * 16 + 1 + i) << "in order";
        EXPECT_EQ(Picture(scene.imgBg), "Images/bg-select-" + std::to_string(c.page));
        EXPECT_EQ(scene.btnPrev->gameObject()->activeSelf(), c.page > 1);
        // None of the cases lands on page 6, the last one, so Next shows in all of them.
        EXPECT_TRUE(scene.btnNext->gameObject()->activeSelf());
        // Laid out row by row: level 2 right of level 1, level 9 below it.
        EXPECT_LT(CentreOf(*items[0]->gameObject()).x, CentreOf(*items[1]->gameObject()).x);
        // y grows upward, so the lower row has the smaller value.
        EXPECT_GT(CentreOf(*items[0]->gameObject()).y, CentreOf(*items[8]->gameObject()).y);
    }
}

TEST_F(SelectLevelTest, PagingButtonsStopAtTheFirstAndLastPage) {
    // Level 80 opens page 5, one tap short of the last page. With 80 as the last level unlocked,
    // all of page 6, 81 to 96, is locked.
    GameManager::SetLastLevelPlay(80);
    GameManager::SetLastLevelUnlock(80);
    SelectLevelScene& scene = Open();
    Tap(*scene.btnNext->gameObject());
    Frame();
    EXPECT_EQ(scene.currentPage, 6);
    EXPECT_FALSE(scene.btnNext->gameObject()->activeSelf()) << "page 6 hides Next";
    std::vector<ItemLevel*> items = Items();
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items.front()->level, 81);
    EXPECT_EQ(items.back()->level, 96);
    for (ItemLevel* item : items) {
        EXPECT_EQ(Picture(item->imgBackground), "Images/level-locked") << item->level;
        EXPECT_FALSE(item->textLevel->gameObject()->activeSelf()) << "a locked level shows no number";
    }
    EXPECT_EQ(Picture(scene.imgBg), "Images/bg-select-6");
    // Five taps lead from page 6 to page 1, where Prev disappears and the loop stops. The bound
    // ends the test even if the button were never hidden.
    for (int i = 0; i < 6; ++i) {
        Tap(*scene.btnPrev->gameObject());
        Frame();
        if (!scene.btnPrev->gameObject()->activeSelf()) break;
    }
    EXPECT_EQ(scene.currentPage, 1);
    EXPECT_FALSE(scene.btnPrev->gameObject()->activeSelf()) << "page 1 hides Prev";
    EXPECT_EQ(Items().front()->level, 1);
}

TEST_F(SelectLevelTest, StarsAndLocksFollowTheProgressAndOnlyOpenLevelsStart) {
    GameManager::SetLastLevelUnlock(5);
    // The level comes first, then its stars. Recording level 2 before level 1 shows that each
    // count is kept under its own level.
    GameManager::UpdateNumStar(2, 2);
    GameManager::UpdateNumStar(1, 3);
    Open();
    EXPECT_EQ(Picture(Item(1)->imgStar), "Images/level-star-3");
    EXPECT_EQ(Picture(Item(2)->imgStar), "Images/level-star-2");
    EXPECT_EQ(Picture(Item(3)->imgStar), "Images/level-star-0") << "open, never finished";
    EXPECT_EQ(Picture(Item(5)->imgBackground), "Images/level-unlocked");
    EXPECT_EQ(Item(5)->textLevel->text, "5");
    EXPECT_TRUE(Item(5)->textLevel->gameObject()->activeSelf());
    EXPECT_EQ(Picture(Item(6)->imgBackground), "Images/level-locked");
    EXPECT_FALSE(Item(6)->textLevel->gameObject()->activeSelf());

    Tap(*Item(6)->gameObject());
    Frame();
    // The selection stays at 0, the value it has before a level is picked.
    EXPECT_EQ(GameManager::Get().selectedLevel, 0) << "a locked level is ignored";
    EXPECT_EQ(runtime->scenes().activeScene(), "SELECTLEVEL");
    EXPECT_EQ(ToastText(), "") << "without a message";

    Tap(*Item(2)->gameObject());
    // The choice and the scene change are both made within the two frames of Tap, so no further
    // frame is stepped.
    EXPECT_EQ(GameManager::Get().selectedLevel, 2);
    EXPECT_EQ(MySceneManager::Instance()->currentScene, EScene::GAME);
}

TEST_F(SelectLevelTest, LevelsBeyondTheLastAreComingSoon) {
    engine::Platform::SetDevelopmentBuild(true);  // every level open
    GameManager::SetLastLevelPlay(81);
    SelectLevelScene& scene = Open();
    EXPECT_EQ(scene.currentPage, 6);
    ASSERT_NE(Item(81), nullptr);
    EXPECT_EQ(Picture(Item(81)->imgBackground), "Images/level-unlocked");
    // The level is shown as unlocked, so it is not the lock that stops it: the tap gives a
    // message, and neither the selection nor the scene changes.
    Tap(*Item(81)->gameObject());
    Frame();
    EXPECT_EQ(ToastText(), "Comming Soon In Few Days!");
    EXPECT_EQ(GameManager::Get().selectedLevel, 0);
    EXPECT_EQ(runtime->scenes().activeScene(), "SELECTLEVEL");
    // The build flag is set for the whole process, so it is put back for the tests that follow.
    engine::Platform::SetDevelopmentBuild(false);
}

TEST_F(SelectLevelTest, BackButtonAndBackKeyLeaveForHomeUnlessTheShopIsOpen) {
    SelectLevelScene* scene = &Open();
    Tap(*scene->btnBack->gameObject());
    Frame();
    EXPECT_EQ(runtime->scenes().activeScene(), "HOME");

    scene = &Open();
    // Set by hand with no shop open, which shows that the flag alone makes the scene leave the key
    // to the shop.
    scene->isShowShop = true;
    Frame([] { Input::PressKey(engine::Key::Escape); });
    Frame([] { Input::ReleaseKey(engine::Key::Escape); });
    EXPECT_EQ(runtime->scenes().activeScene(), "SELECTLEVEL") << "the shop takes the key";

    scene->isShowShop = false;
    // Menu works as a back key just as Escape does, and it acts on the press, before the release.
    Frame([] { Input::PressKey(engine::Key::Menu); });
    Frame();
    EXPECT_EQ(runtime->scenes().activeScene(), "HOME") << "the menu key held";
    Frame([] { Input::ReleaseKey(engine::Key::Menu); });
}

TEST_F(SelectLevelTest, TheShopButtonOpensTheShopUntilItReports) {
    SelectLevelScene* scene = &Open();
    ASSERT_NE(scene->btnShop.Get(), nullptr);
    Tap(*scene->btnShop->gameObject());
    Frame();
    Frame();
    EXPECT_TRUE(scene->isShowShop);
    auto shops = runtime->FindObjectsOfType<DialogShopPrefab>();
    ASSERT_EQ(shops.size(), 1u) << "the shop is open over the level select";
    for (int i = 0; i < 30; ++i) Frame();  // its opening effect
    ASSERT_NE(shops[0]->btnClose.Get(), nullptr);
    // Closing the shop is what clears the flag. The level select lies underneath the whole time,
    // so the active scene does not change.
    Tap(*shops[0]->btnClose->gameObject());
    Frame();
    EXPECT_FALSE(scene->isShowShop);
    EXPECT_EQ(runtime->scenes().activeScene(), "SELECTLEVEL");
}
