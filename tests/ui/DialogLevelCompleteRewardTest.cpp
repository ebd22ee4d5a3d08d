/*
 * Follows the reward wheel from spin to payment: where it stops, what claiming, watching a video
 * or declining pays, and when the dialog reports. SeedForMoves fixes the length of a spin and so
 * has to run before OpenWheel; SpinToTheEnd then plays the frames until the wheel has stopped. The
 * prize is read from the selected item after that, and the tests compare coins, toasts and
 * `results` with it.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "support/DialogFixture.hpp"

namespace {
class DialogLevelCompleteRewardTest : public DialogFixture {
protected:
    // Seeds the game's generator so that the wheel makes `moves` moves.
    static void SeedForMoves(int moves) {
        // Tries seeds until the first draw gives the wanted number, then seeds again, because the
        // trial used that draw up. This holds only while the wheel's first draw after seeding is
        // the same call with the same range.
        for (std::uint64_t seed = 1; seed < 10000; ++seed) {
            AppUtils::Seed(seed);
            if (AppUtils::RandomInt(24, 32) == moves) {
                AppUtils::Seed(seed);
                return;
            }
        }
        // FAIL leaves only this helper; the calling test is marked as failed but goes on.
        FAIL() << "no seed gives " << moves;
    }
    DialogLevelCompleteRewardPrefab* OpenWheel() {
        Open(std::make_shared<DialogLevelCompleteReward>(Record()));
        return DialogLevelCompleteRewardPrefab::Instance();
    }
    // Plays the spin to its stop; the index of the slot it stopped on.
    int SpinToTheEnd(DialogLevelCompleteRewardPrefab* view) {
        // Six seconds at 60 frames a second, enough for the spins tested here. The result is -1
        // when the selected item is none of the slots.
        Frames(60 * 6);
        for (size_t i = 0; i < view->items.size(); ++i) {
            if (view->items[i].Get() == view->selectedItem.Get()) return static_cast<int>(i);
        }
        return -1;
    }
};
}  // namespace

TEST_F(DialogLevelCompleteRewardTest, TheWheelStopsOnTheLastOfItsMoves) {
    struct Case {
        int moves, slot;
    };
    // The first move lands on slot 0, so the last one lands on (moves - 1) % 8: 23 % 8 is 7 and 30
    // % 8 is 6.
    for (Case c : {Case{24, 7}, Case{31, 6}}) {
        SCOPED_TRACE(c.moves);
        // The sounds are counted per round, one pin for each move; without this the second round
        // would include those of the first.
        engine::AudioSystem::ClearPlayed();
        SeedForMoves(c.moves);
        DialogLevelCompleteRewardPrefab* view = OpenWheel();
        ASSERT_EQ(view->items.size(), 8u);
        Frames(60);
        EXPECT_FALSE(Usable(view->btnClaim)) << "spinning";
        EXPECT_FALSE(Usable(view->btnGetMoreCoin));
        EXPECT_TRUE(Usable(view->btnNoThanks));
        EXPECT_EQ(SpinToTheEnd(view), c.slot);
        EXPECT_EQ(PlayedFrames("HOME_REWARD_PIN").size(), static_cast<size_t>(c.moves));
        EXPECT_EQ(PlayedFrames("HOME_REWARD_END").size(), 1u);
        for (size_t i = 0; i < view->items.size(); ++i) {
            LevelCompleteRewardItem* item = view->items[i].Get();
            const bool selected = static_cast<int>(i) == c.slot;
            EXPECT_EQ(item->bacground->sprite(), selected ? "Images/wheel-slot-on" : "Images/wheel-slot") << i;
            EXPECT_EQ(item->arrowUp->activeSelf(), selected) << i;
            EXPECT_EQ(item->arrowDown->activeSelf(), selected) << i;
        }
        EXPECT_EQ(view->moreCoin, view->selectedItem->coin * 2);
        EXPECT_EQ(view->textMoreCoin->text, std::to_string(view->moreCoin));
        EXPECT_TRUE(Usable(view->btnClaim));
        EXPECT_TRUE(Usable(view->btnGetMoreCoin));
        // Closes this wheel so that the next round opens its own, and accounts for one of the two
        // cancels expected at the end.
        Tap(view->btnNoThanks);
        Frames(2);
    }
    EXPECT_EQ(results, (std::vector<int>{DialogLevelCompleteReward::ACTION_CANCEL, DialogLevelCompleteReward::ACTION_CANCEL}));
}

TEST_F(DialogLevelCompleteRewardTest, ClaimPaysTheSlotAndReportsAfterTwoAndAHalfSeconds) {
    SeedForMoves(24);
    DialogLevelCompleteRewardPrefab* view = OpenWheel();
    SpinToTheEnd(view);
    const std::int64_t prize = view->selectedItem->coin;
    ASSERT_GT(prize, 0);
    Tap(view->btnClaim);
    // The coins are there right after the tap; only the report is delayed.
    EXPECT_EQ(GameManager::Get().me.coin, prize);
    Frames(1);  // the toast opens
    EXPECT_EQ(ToastText(), "You get " + std::to_string(prize) + " coins");
    EXPECT_FALSE(Usable(view->btnClaim));
    EXPECT_FALSE(Usable(view->btnGetMoreCoin));
    EXPECT_FALSE(Usable(view->btnNoThanks));
    PressBack();  // nothing to decline once paid
    Tap(view->btnClaim);
    // At 60 frames a second, 2.5 s are 150 frames: these 120 fall short, and the 40 after them
    // pass the mark.
    Frames(60 * 2);
    EXPECT_TRUE(results.empty()) << "the report waits 2.5 s";
    Frames(40);
    EXPECT_EQ(results, std::vector<int>{DialogLevelCompleteReward::ACTION_CLAIM});
    EXPECT_EQ(GameManager::Get().me.coin, prize) << "paid once";
    EXPECT_FALSE(IsOpen<DialogLevelCompleteRewardPrefab>());
}

TEST_F(DialogLevelCompleteRewardTest, DecliningDuringTheSpinReportsAtOnceAndPaysNothing) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        results.clear();
        DialogLevelCompleteRewardPrefab* view = OpenWheel();
        Frames(60);
        if (backKey) {
            PressBack();
        } else {
            Tap(view->btnNoThanks);
        }
        EXPECT_EQ(results, std::vector<int>{DialogLevelCompleteReward::ACTION_CANCEL});
        // Runs past the time the spin would have needed, so a wheel that went on after the decline
        // would show up as coins or a second report.
        Frames(60 * 6);
        EXPECT_EQ(GameManager::Get().me.coin, 0);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(DialogLevelCompleteRewardTest, TheVideoDoublesThePrizeAndAFailedOneKeepsTheOffer) {
    SeedForMoves(31);
    // A viewer who closes the video early earns nothing, but the prize stays on offer: both
    // buttons are usable again and nothing has been reported.
    StandInAdSettings::Current().viewer = StandInAdSettings::Viewer::CLOSE_EARLY;
    DialogLevelCompleteRewardPrefab* view = OpenWheel();
    SpinToTheEnd(view);
    const std::int64_t prize = view->selectedItem->coin;
    Tap(view->btnGetMoreCoin);
    Frames(60);
    EXPECT_EQ(ToastText(), "Get reward fail. Please try again!");
    EXPECT_EQ(GameManager::Get().me.coin, 0);
    EXPECT_TRUE(Usable(view->btnClaim));
    EXPECT_TRUE(Usable(view->btnGetMoreCoin));
    EXPECT_TRUE(results.empty());

    StandInAdSettings::Current().viewer = StandInAdSettings::Viewer::WATCH_TO_END;
    Tap(view->btnGetMoreCoin);
    Tap(view->btnNoThanks);  // while the video plays: the video decides
    // A second tap during the video must not start another one; the balance below would show a
    // double payment.
    Tap(view->btnGetMoreCoin);
    Frames(60);
    EXPECT_EQ(GameManager::Get().me.coin, prize * 2);
    EXPECT_EQ(ToastText(), "You get " + std::to_string(prize * 2) + " coins from watch video reward");
    // Three seconds outlast the delay before the report, and would also reveal a late second
    // payment.
    Frames(60 * 3);
    EXPECT_EQ(results, std::vector<int>{DialogLevelCompleteReward::ACTION_CLAIM});
    EXPECT_EQ(GameManager::Get().me.coin, prize * 2) << "one video, one payment";
}
