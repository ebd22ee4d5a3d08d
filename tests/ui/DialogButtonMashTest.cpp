/*
 * Throws random taps, back-key presses and new dialogs at the interface for 6000 frames, then
 * checks the totals. Each dialog opened gets a callback with its own counter, and mostCoins adds
 * up what the openings may pay at most. The checks at the end hold both against those limits, and
 * also demand some reports and coins, so that a run in which nothing happened cannot pass.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "game/ui/DialogRevivePrefab.hpp"
#include "support/DialogFixture.hpp"

namespace {
class DialogButtonMashTest : public DialogFixture {};
}  // namespace

// Taps all over the screen, the back key and new dialogs, faster than the dialogs open and close,
// with videos that fill or not and end or not: every record reports at most once and the coins
// never grow by more than one grant per opening.
TEST_F(DialogButtonMashTest, EveryRecordReportsAtMostOnceAndEachOpeningPaysAtMostOnce) {
    // With a fixed seed the generator gives the same numbers in each run. Adding or removing a
    // call to rnd() shifts all choices after it.
    std::mt19937 rnd(20261223);
    StandInAdSettings::Current().videoSeconds = 0.3;
    StandInAdSettings::Current().fillRate = 0.6;
    std::vector<std::shared_ptr<int>> reports;
    std::int64_t mostCoins = 0;
    auto counted = [&reports] {
        // The counter is shared by the list and the callback, so a report that comes late still
        // has somewhere to count.
        auto count = std::make_shared<int>(0);
        reports.push_back(count);
        return [count](std::optional<int>) { ++*count; };
    };
    for (int frame = 0; frame < 6000; ++frame) {
        const int roll = static_cast<int>(rnd() % 100);
        if (roll < 1) {
            switch (rnd() % 5) {
                case 0: std::make_shared<DialogGamePause>(counted())->Show(); break;
                case 1: std::make_shared<DialogGameOver>(rnd() % 2 == 0, counted())->Show(); mostCoins += 60; break;
                case 2: std::make_shared<DialogRevive>(2, counted())->Show(); break;
                case 3:
                    std::make_shared<DialogLevelComplete>(500, 100, 500, 3, 90, counted())->Show();
                    mostCoins += 90;
                    break;
                default: std::make_shared<DialogLevelCompleteReward>(counted())->Show(); mostCoins += 400; break;
            }
            StandInAdSettings::Current().viewer =
                rnd() % 2 == 0 ? StandInAdSettings::Viewer::WATCH_TO_END : StandInAdSettings::Viewer::CLOSE_EARLY;
        }
        const engine::Vec2 at{static_cast<float>(rnd() % 1280), static_cast<float>(rnd() % 720)};
        Frame([&] {
            // The ranges overlap on purpose: 0 to 19 only press, 20 to 39 press and lift in one
            // frame, 40 to 59 only lift, and 60 to 89 feed nothing.
            if (roll < 40) engine::Input::TouchDown(0, at);
            if (roll >= 20 && roll < 60) engine::Input::TouchUp(0, at);
            if (roll >= 95) engine::Input::PressKey(engine::Key::Escape);
            if (roll >= 90 && roll < 95) engine::Input::ReleaseKey(engine::Key::Escape);
        });
    }
    // Frames without new input give running videos and delayed reports time to finish before the
    // counting.
    Frames(600);
    ASSERT_FALSE(reports.empty());
    int reported = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_LE(*reports[i], 1) << "record " << i;
        reported += *reports[i];
    }
    EXPECT_GT(reported, 10) << "the taps reach the buttons";
    EXPECT_LE(GameManager::Get().me.coin, mostCoins);
    EXPECT_GT(GameManager::Get().me.coin, 0) << "some videos and claims paid";
}
