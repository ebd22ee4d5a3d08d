/*
 * Plays the home screen's reward wheel from opening to payout. ShowWheel() opens it, the highlight
 * walks over eight slots with growing pauses, and Claim becomes usable once the wheel has stopped,
 * which the tests take as their stop signal. Claiming plays a video, and only one watched to the
 * end pays the selected slot and reports ACTION_CLAIM, while declining reports ACTION_CANCEL.
 * Since the stopping slot can vary, tests that check an amount overwrite selectedItem after the
 * spin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/ui/DialogHomeReward.hpp"
#include "game/ui/DialogHomeRewardPrefab.hpp"
#include "game/ui/HomeRewardItem.hpp"
#include "support/HomeUiFixture.hpp"

namespace {
class HomeRewardTest : public HomeUiFixture {
protected:
    DialogHomeRewardPrefab* ShowWheel() {
        std::make_shared<DialogHomeReward>(Recorder())->Show();
        Frame();
        return Open<DialogHomeRewardPrefab>();
    }
    // The slot whose background shows the highlight, or -1.
    static int Highlighted(const DialogHomeRewardPrefab& view) {
        for (size_t k = 0; k < view.items.size(); ++k) {
            // The sprite decides, not a stored index: the first slot that shows its own second
            // background counts as highlighted, and an empty slot is passed over.
            const HomeRewardItem* item = view.items[k].Get();
            if (item && item->bacground->sprite() == item->bgSprites[1]) return static_cast<int>(k);
        }
        return -1;
    }
    static bool ClaimUsable(const DialogHomeRewardPrefab& view) { return view.btnClaim->button->interactable; }
    // Plays until the wheel has stopped and Claim is usable.
    void Spin(DialogHomeRewardPrefab& view) {
        // The slowest wheel takes about 5.45 s: 0.3 s of effect, 0.5 s of waiting, 3.65 s for 31
        // pauses and 1 s at the end. The cap of 6 s leaves little room, so longer pauses or more
        // moves need a higher one.
        for (int i = 0; i < 60 * 6 && !ClaimUsable(view); ++i) Frame();
        // A failed assertion leaves this helper only; the calling test carries on.
        ASSERT_TRUE(ClaimUsable(view));
    }
    HomeRewardItem* SlotOf(DialogHomeRewardPrefab& view, HomeRewardItem::HomeRewardType type, int amount) {
        // Finds the first slot that matches both type and amount, or gives null if the wheel has
        // none; the callers check for null before they click.
        for (auto& slot : view.items) {
            if (slot->type == type && slot->numReward == amount) return slot.Get();
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(HomeRewardTest, TheHighlightMovesTwentyFourToThirtyOneTimesWithAGrowingPause) {
    LoadHome();
    std::vector<int> moveCounts;
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        DialogHomeRewardPrefab* view = ShowWheel();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->items.size(), 8u);
        EXPECT_FALSE(ClaimUsable(*view)) << "Claim waits for the wheel";
        Steps(18);  // the opening effect; the wheel starts with Init
        const long long opened = engine::Time::frameCount();
        std::vector<long long> moveFrames;
        int last = Highlighted(*view);
        EXPECT_EQ(last, -1);
        while (!ClaimUsable(*view) && moveFrames.size() < 100) {
            Frame();
            const int now = Highlighted(*view);
            if (now != last) {
                // The size before the push is the index of this move, so the first move must light
                // slot 0, the eighth slot 7 and the ninth slot 0 again.
                EXPECT_EQ(now, static_cast<int>(moveFrames.size() % 8)) << "one slot further each move";
                moveFrames.push_back(engine::Time::frameCount());
                last = now;
            }
        }
        const int n = static_cast<int>(moveFrames.size());
        ASSERT_GT(n, 0);
        EXPECT_NEAR(static_cast<double>(moveFrames[0] - opened) / 60.0, 0.5, 2.0 / 60) << "half a second before the first move";
        // The last move's pause, then a second before the prize shows and Claim is offered.
        const double tail = static_cast<double>(engine::Time::frameCount() - moveFrames.back()) / 60.0;
        // For n = 24 the last pause is 0.1 x 1.01^24, about 0.127 s, so Claim should follow the
        // last move after 1.127 s, give or take a frame.
        EXPECT_NEAR(tail, 0.1 * std::pow(1.01, n) + 1.0, 1.0 / 60 + 1e-9);
        EXPECT_GE(n, 24);
        EXPECT_LE(n, 31);
        moveCounts.push_back(n);
        // The pause after the k-th move is 0.1 x 1.01^k s, to within a frame.
        for (int k = 1; k < n; ++k) {
            const double pause = static_cast<double>(moveFrames[k] - moveFrames[k - 1]) / 60.0;
            EXPECT_NEAR(pause, 0.1 * std::pow(1.01, k), 1.0 / 60 + 1e-9) << "move " << k;
        }
        // Move n lights slot (n - 1) % 8: 24 moves end on slot 7, 25 on slot 0 and 31 on slot 6,
        // so the eight allowed counts cover each slot exactly once.
        EXPECT_EQ(view->selectedItem.Get(), view->items[(n - 1) % 8].Get());
        EXPECT_TRUE(view->selectedItem->arrowUp->activeSelf());
        EXPECT_TRUE(view->selectedItem->arrowDown->activeSelf());
        Click(view->btnNoThanks);
        Steps(2);
    }
    EXPECT_EQ(results, std::vector<std::optional<int>>(6, DialogHomeReward::ACTION_CANCEL));
}

TEST_F(HomeRewardTest, ClaimPaysTheSlotThroughThePlayerRecordOnce) {
    LoadHome();
    struct Case {
        HomeRewardItem::HomeRewardType type;
        int amount;
        const char* toast;
    };
    using Type = HomeRewardItem::HomeRewardType;
    for (const Case& c : {Case{Type::COIN, 100, "You get 100 coins from watch video reward"},
                          Case{Type::POWER, 2, "You get 2 power from watch video reward"},
                          Case{Type::BULLET, 1, "You get 1 bullet from watch video reward"}}) {
        SCOPED_TRACE(c.toast);
        results.clear();
        // A copy, because the record in GameManager changes with the payout; after is a reference
        // and is taken once the video has ended.
        const User before = GameManager::Get().me;
        DialogHomeRewardPrefab* view = ShowWheel();
        Spin(*view);
        // Sets the prize by hand, since where the wheel stops is not under the test's control.
        view->selectedItem = SlotOf(*view, c.type, c.amount);
        ASSERT_NE(view->selectedItem.Get(), nullptr);
        Click(view->btnClaim);
        Click(view->btnClaim);  // a second press while the video plays asks for nothing more
        WatchVideo();
        EXPECT_EQ(ToastText(), c.toast);
        const User& after = GameManager::Get().me;
        EXPECT_EQ(after.coin - before.coin, c.type == Type::COIN ? c.amount : 0);
        EXPECT_EQ(after.buyPower - before.buyPower, c.type == Type::POWER ? c.amount : 0);
        EXPECT_EQ(after.buyBullet - before.buyBullet, c.type == Type::BULLET ? c.amount : 0);
        EXPECT_EQ(User::LoadFromLocal()->coin, after.coin) << "stored with the change";
        EXPECT_EQ(results, std::vector<std::optional<int>>{DialogHomeReward::ACTION_CLAIM});
        EXPECT_EQ(Open<DialogHomeRewardPrefab>(), nullptr);
    }
}

// Back and No thanks while the claim's video plays change nothing: the video, watched, pays.
TEST_F(HomeRewardTest, TheClaimVideoCannotBeDeclinedWhileItPlays) {
    LoadHome();
    DialogHomeRewardPrefab* view = ShowWheel();
    Spin(*view);
    view->selectedItem = SlotOf(*view, HomeRewardItem::HomeRewardType::COIN, 100);
    ASSERT_NE(view->selectedItem.Get(), nullptr);
    const std::int64_t coins = GameManager::Get().me.coin;
    Click(view->btnClaim);
    Steps(40);  // the video is on screen
    PressBack();
    Click(view->btnNoThanks);
    EXPECT_TRUE(results.empty()) << "declined under its video";
    WatchVideo();
    EXPECT_EQ(GameManager::Get().me.coin - coins, 100);
    EXPECT_EQ(results, std::vector<std::optional<int>>{DialogHomeReward::ACTION_CLAIM});
}

TEST_F(HomeRewardTest, AFailedVideoKeepsTheOfferAndDecliningPaysNothing) {
    LoadHome();
    DialogHomeRewardPrefab* view = ShowWheel();
    Spin(*view);
    VideosEndEarly();
    Click(view->btnClaim);
    WatchVideo();
    EXPECT_EQ(ToastText(), "Get reward fail. Please try again!");
    ASSERT_EQ(Open<DialogHomeRewardPrefab>(), view);
    EXPECT_TRUE(results.empty());
    StandInAdSettings::Current().viewer = StandInAdSettings::Viewer::WATCH_TO_END;
    Click(view->btnClaim);
    WatchVideo();
    EXPECT_EQ(results, std::vector<std::optional<int>>{DialogHomeReward::ACTION_CLAIM}) << "Claim stays usable";

    results.clear();
    // Taken after the first wheel has paid, so that only the declined one is measured.
    const std::int64_t coins = GameManager::Get().me.coin;
    view = ShowWheel();
    Steps(40);  // spinning
    // Back works while the wheel is still turning, although Claim does not, and must end the
    // dialog without a prize.
    PressBack();
    Steps(2);
    EXPECT_EQ(results, std::vector<std::optional<int>>{DialogHomeReward::ACTION_CANCEL});
    EXPECT_EQ(GameManager::Get().me.coin, coins);
    EXPECT_EQ(Open<DialogHomeRewardPrefab>(), nullptr);
}
