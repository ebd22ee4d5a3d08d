/*
 * Drives the level-complete dialog frame by frame and checks its score count-up, best-score pop,
 * star sounds, video reward and exits. Each test opens the view through OpenAtOnce(), lets frames
 * pass and reads the view's public texts, sprites and scales. Actions that the dialog reports
 * collect in the fixture's results list, which is compared as a whole after several openings.
 * Times are counted in frames at 60 to the second, starting from initFrame.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "support/DialogFixture.hpp"

namespace {
class DialogLevelCompleteTest : public DialogFixture {
protected:
    // Opens without the effect, so the count-up and the stars start in the opening frame.
    DialogLevelCompletePrefab* OpenAtOnce(int score, int oldHighScore, int highScore, int numStar, int coins) {
        auto record = std::make_shared<DialogLevelComplete>(score, oldHighScore, highScore, numStar, coins, Record());
        record->IgnoreEffectOpen()->Show();
        // Show() only hands the record over; the view is built during this frame, so Instance()
        // and the frame count are read after it.
        Frame();
        initFrame = runtime->frameCount();
        return DialogLevelCompletePrefab::Instance();
    }
    long long initFrame = 0;
};
}  // namespace

TEST_F(DialogLevelCompleteTest, ScoreCountsUpBy59AndANewBestPops) {
    DialogLevelCompletePrefab* view = OpenAtOnce(1000, 500, 1000, 1, 0);
    // The first entry is read after the opening frame, which has already taken the first step, so
    // the list starts at 59 and not at 0.
    std::vector<std::string> shown{view->textScore->text};
    float biggestBest = 1;
    for (int i = 0; i < 60; ++i) {
        Frame();
        if (shown.back() != view->textScore->text) shown.push_back(view->textScore->text);
        biggestBest = std::max(biggestBest, view->textHighScore->transform().localScale.x);
        // Step 1 fell in the opening frame, so pass i shows step i + 2 at the earliest; pass 15
        // can be the one that reaches 1,000, and the best must still read 500 there.
        if (i < 16) {
            EXPECT_EQ(view->textHighScore->text, "500") << "the old best until the pop";
        }
    }
    std::vector<std::string> expected;
    // 16 x 59 = 944 is the last full step below 1000; the 17th would give 1003 and is cut to the
    // score itself, shown with a thousands separator.
    for (int s = 59; s < 1000; s += 59) expected.push_back(std::to_string(s));
    expected.push_back("1,000");
    EXPECT_EQ(shown, expected) << "17 steps, one a frame at most";
    EXPECT_NEAR(biggestBest, 1.1f, 0.01f);
    EXPECT_EQ(view->textHighScore->text, "1,000");
    EXPECT_FLOAT_EQ(view->textHighScore->transform().localScale.x, 1);
}

TEST_F(DialogLevelCompleteTest, NoNewBestOrNoScoreLeavesTheBestAlone) {
    struct Case {
        int score, oldBest, best;
        const char* bestShown;
    };
    // The last case has score 0 but a best that rises from 0 to 50, so it does expect a pop: what
    // decides is oldBest < best, not the score.
    for (Case c : {Case{800, 2000, 2000, "2,000"}, Case{0, 0, 0, "0"}, Case{0, 0, 50, "50"}}) {
        SCOPED_TRACE(c.score);
        DialogLevelCompletePrefab* view = OpenAtOnce(c.score, c.oldBest, c.best, 1, 0);
        float biggest = 1;
        for (int i = 0; i < 60; ++i) {
            Frame();
            biggest = std::max(biggest, view->textHighScore->transform().localScale.x);
        }
        EXPECT_EQ(view->textScore->text, c.score == 0 ? "0" : "800");
        EXPECT_EQ(view->textHighScore->text, c.bestShown);
        EXPECT_EQ(biggest > 1.01f, c.oldBest < c.best) << "pops only for a new best";
        Tap(view->btnRestart);
        Frames(2);
    }
}

TEST_F(DialogLevelCompleteTest, StarsPopOneASecondWithTheirSounds) {
    struct Case {
        int numStar;
        std::vector<const char*> sounds;
    };
    for (const Case& c : {Case{3, {"STAR_1", "STAR_2", "STAR_3"}}, Case{1, {"STAR_1"}}}) {
        SCOPED_TRACE(c.numStar);
        engine::AudioSystem::ClearPlayed();
        DialogLevelCompletePrefab* view = OpenAtOnce(100, 0, 100, c.numStar, 10);
        EXPECT_EQ(view->imgStar->sprite(), "Images/star-0");
        Frames(60 * 5);
        for (size_t k = 0; k < 3; ++k) {
            std::vector<long long> frames = PlayedFrames(std::string("sounds/STAR_") + std::to_string(k + 1));
            if (k >= c.sounds.size()) {
                EXPECT_TRUE(frames.empty()) << "no star " << k + 1;
                continue;
            }
            ASSERT_EQ(frames.size(), 1u) << c.sounds[k];
            // About 0.5 s + k s + 0.95 s after the view starts.
            const double seconds = static_cast<double>(frames[0] - initFrame) / 60.0;
            // The tolerance is three frames: star 1 is due at 1.45 s, or frame 87 after initFrame,
            // and star 3 at 3.45 s, or frame 207.
            EXPECT_NEAR(seconds, 1.45 + static_cast<double>(k), 0.05) << c.sounds[k];
        }
        EXPECT_EQ(view->imgStar->sprite(), "Images/star-" + std::to_string(c.numStar));
        EXPECT_EQ(view->runStar, c.numStar);
        Tap(view->btnNextLevel);
        Frames(2);
    }
    EXPECT_EQ(results, (std::vector<int>{DialogLevelComplete::ACTION_NEXT_LEVEL, DialogLevelComplete::ACTION_NEXT_LEVEL}));
}

TEST_F(DialogLevelCompleteTest, VideoOffersTheCollectedCoinsButAtLeastSixty) {
    struct Case {
        int collected, offered;
    };
    for (Case c : {Case{25, 60}, Case{75, 75}}) {
        SCOPED_TRACE(c.collected);
        // Coins carry over between the cases, so each one is measured against its own start: the
        // first adds 60, the second 75.
        const std::int64_t before = GameManager::Get().me.coin;
        DialogLevelCompletePrefab* view = OpenAtOnce(100, 0, 100, 1, c.collected);
        EXPECT_EQ(view->textVideoRewardCoin->text, std::to_string(c.offered));
        Tap(view->btnWatchVideo);
        Tap(view->btnWatchVideo);
        Frames(70);
        EXPECT_EQ(GameManager::Get().me.coin, before + c.offered);
        EXPECT_EQ(ToastText(), "You get " + std::to_string(c.offered) + " coins from watch video reward");
        EXPECT_FALSE(Usable(view->btnWatchVideo));
        Tap(view->btnWatchVideo);
        Frames(70);
        EXPECT_EQ(GameManager::Get().me.coin, before + c.offered) << "once per opening";
        Tap(view->btnRestart);
        Frames(2);
    }
    EXPECT_EQ(results, (std::vector<int>{DialogLevelComplete::ACTION_RESTART, DialogLevelComplete::ACTION_RESTART}));

    // From here on the video is closed before its end, which must bring the failure toast and
    // leave the button usable.
    StandInAdSettings::Current().viewer = StandInAdSettings::Viewer::CLOSE_EARLY;
    DialogLevelCompletePrefab* view = OpenAtOnce(100, 0, 100, 1, 0);
    Tap(view->btnWatchVideo);
    Frames(70);
    EXPECT_EQ(ToastText(), "Get reward fail! Please try again");
    EXPECT_TRUE(Usable(view->btnWatchVideo)) << "the offer stays";
}

TEST_F(DialogLevelCompleteTest, BackKeyAndLevelSelectLeaveWithoutAResult) {
    OpenAtOnce(100, 0, 100, 2, 0);
    PressBack();
    EXPECT_EQ(MySceneManager::Instance()->currentScene, EScene::SELECT_LEVEL);
    EXPECT_TRUE(results.empty());
}
