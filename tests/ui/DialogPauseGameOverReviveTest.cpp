/*
 * Checks how the pause, game-over and revive dialogs end: which action a button, the back key, a
 * video or the countdown reports, and that it is reported once. The Open helpers show a record
 * built with the fixture's Record() callback and return the live view; the tests then tap, press
 * back or let frames pass. Reported actions gather in results, so a loop either clears the list
 * for each case or compares the sum of its cases at the end. An exit to the level select shows as
 * a changed scene with an empty list.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/ui/DialogRevivePrefab.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "support/DialogFixture.hpp"

namespace {
class LevelDialogsTest : public DialogFixture {
protected:
    DialogGamePausePrefab* OpenPause() {
        Open(std::make_shared<DialogGamePause>(Record()));
        return DialogGamePausePrefab::Instance();
    }
    DialogGameOverPrefab* OpenGameOver(bool timeout) {
        Open(std::make_shared<DialogGameOver>(timeout, Record()));
        return DialogGameOverPrefab::Instance();
    }
    DialogRevivePrefab* OpenRevive(int remain) {
        Open(std::make_shared<DialogRevive>(remain, Record()));
        return DialogRevivePrefab::Instance();
    }
    EScene Scene() { return MySceneManager::Instance()->currentScene; }
};
}  // namespace

TEST_F(LevelDialogsTest, PauseReportsItsChoiceOnceAndTheBackKeyResumes) {
    struct Case {
        const char* what;
        engine::Weak<BaseButton> DialogGamePausePrefab::*button;  // nullptr: the back key
        int result;
    };
    for (Case c : {Case{"resume", &DialogGamePausePrefab::btnResume, DialogGamePause::ACTION_RESUME},
                   Case{"restart", &DialogGamePausePrefab::btnRestart, DialogGamePause::ACTION_RESTART},
                   Case{"back key", nullptr, DialogGamePause::ACTION_RESUME}}) {
        SCOPED_TRACE(c.what);
        results.clear();
        DialogGamePausePrefab* view = OpenPause();
        // A null member pointer stands for the back key and must be sorted out first, since
        // applying it with ->* is undefined.
        if (c.button) {
            Tap(view->*c.button);
        } else {
            PressBack();
        }
        Frames(2);
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_FALSE(IsOpen<DialogGamePausePrefab>());
    }

    // A press and the back key in the same frame still end the dialog once.
    results.clear();
    DialogGamePausePrefab* view = OpenPause();
    const engine::Vec2 at = CentreOf(*view->btnRestart->gameObject());
    // The touch goes down in one frame and comes up in the next, together with Escape. The release
    // asks for restart and the key for resume, so a single ACTION_RESTART proves that only the
    // button's choice got through.
    Frame([at] { engine::Input::TouchDown(0, at); });
    Frame([at] {
        engine::Input::TouchUp(0, at);
        engine::Input::PressKey(engine::Key::Escape);
    });
    Frames(2);
    EXPECT_EQ(results, std::vector<int>{DialogGamePause::ACTION_RESTART});
}

TEST_F(LevelDialogsTest, PauseLevelSelectLeavesWithoutAResult) {
    DialogGamePausePrefab* view = OpenPause();
    Tap(view->btnSelectLevel);
    EXPECT_EQ(Scene(), EScene::SELECT_LEVEL);
    EXPECT_TRUE(results.empty());
}

TEST_F(LevelDialogsTest, GameOverHeadlineRestartAndBackKey) {
    for (bool timeout : {true, false}) {
        DialogGameOverPrefab* view = OpenGameOver(timeout);
        EXPECT_EQ(view->text->text, timeout ? "TIME OUT!" : "YOU DIED!");
        Tap(view->btnRestart);
        Frames(2);
        EXPECT_FALSE(IsOpen<DialogGameOverPrefab>());
    }
    // The list is not cleared between the two headlines, so two restarts are expected, one for
    // each value of timeout.
    EXPECT_EQ(results, (std::vector<int>{DialogGameOver::ACTION_RESTART, DialogGameOver::ACTION_RESTART}));

    results.clear();
    OpenGameOver(false);
    PressBack();
    EXPECT_EQ(Scene(), EScene::SELECT_LEVEL) << "the back key leaves for the level select";
    EXPECT_TRUE(results.empty());
}

TEST_F(LevelDialogsTest, GameOverVideoGivesSixtyCoinsOncePerOpening) {
    DialogGameOverPrefab* view = OpenGameOver(false);
    Tap(view->btnWatchVideo);
    Tap(view->btnWatchVideo);  // again while the video plays
    EXPECT_EQ(GameManager::Get().me.coin, 0) << "only once the video has ended";
    Frames(70);
    // 60 and not 120: the second tap during the video earned nothing.
    EXPECT_EQ(GameManager::Get().me.coin, 60);
    EXPECT_EQ(ToastText(), "You get 60 coins from watch video reward");
    EXPECT_FALSE(Usable(view->btnWatchVideo));
    Tap(view->btnWatchVideo);
    Frames(70);
    EXPECT_EQ(GameManager::Get().me.coin, 60) << "the button no longer reacts";
    EXPECT_TRUE(IsOpen<DialogGameOverPrefab>());
    EXPECT_TRUE(results.empty());
}

TEST_F(LevelDialogsTest, GameOverVideoThatFailsKeepsTheOffer) {
    StandInAdSettings::Current().viewer = StandInAdSettings::Viewer::CLOSE_EARLY;
    DialogGameOverPrefab* view = OpenGameOver(true);
    Tap(view->btnWatchVideo);
    Frames(70);
    EXPECT_EQ(GameManager::Get().me.coin, 0);
    EXPECT_EQ(ToastText(), "Get reward fail! Please try again");
    EXPECT_TRUE(Usable(view->btnWatchVideo));
}

TEST_F(LevelDialogsTest, ReviveCountsDownTenSecondsIntoCancel) {
    DialogRevivePrefab* view = OpenRevive(1);
    // The wording does not change for a count of one.
    EXPECT_EQ(view->textRemainNumRevive->text, "1 MORE TIMES");
    auto* counter = view->timeCountDown.Get();
    auto* shown = counter->GetComponent<engine::Text>();
    Frames(1);
    EXPECT_EQ(shown->text, "10");
    Frames(60);
    // About one second has passed and just under nine are left, so the number is rounded up: 8.98
    // s reads 9, and later 0.98 s still reads 1.
    EXPECT_EQ(shown->text, "9");
    Frames(60 * 8);
    EXPECT_EQ(shown->text, "1");
    // This ends 591 frames after opening, short of the 600 that make ten seconds; the next 20
    // frames cross the limit and the dialog cancels itself.
    Frames(50);
    EXPECT_TRUE(results.empty());
    Frames(20);
    EXPECT_EQ(results, std::vector<int>{DialogRevive::ACTION_CANCEL});
    EXPECT_FALSE(IsOpen<DialogRevivePrefab>());
}

TEST_F(LevelDialogsTest, ReviveVideoDecidesAndStopsTheCountdown) {
    using Viewer = StandInAdSettings::Viewer;
    struct Case {
        Viewer viewer;
        int result;
        const char* toast;
    };
    // Unlike in the game-over dialog, a video closed early gives no second try here: it ends the
    // dialog with ACTION_CANCEL and a toast.
    for (Case c : {Case{Viewer::WATCH_TO_END, DialogRevive::ACTION_REVIVE_COMPLETE, ""},
                   Case{Viewer::CLOSE_EARLY, DialogRevive::ACTION_CANCEL, "No revive"}}) {
        SCOPED_TRACE(c.result);
        results.clear();
        StandInAdSettings::Current().viewer = c.viewer;
        DialogRevivePrefab* view = OpenRevive(3);
        EXPECT_EQ(view->textRemainNumRevive->text, "3 MORE TIMES");
        Frames(60 * 8);  // 2 s of the offer left
        Tap(view->btnOk);
        EXPECT_FALSE(Usable(view->btnOk));
        EXPECT_FALSE(Usable(view->btnCancel));
        PressBack();  // the video decides, not the key
        Frames(60);
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_EQ(ToastText(), c.toast);
        Frames(60 * 5);  // past the offer's end: the countdown was stopped; the toast goes
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(LevelDialogsTest, ReviveCancelAndBackKeyDecline) {
    OpenRevive(2);
    Tap(DialogRevivePrefab::Instance()->btnCancel);
    Frames(1);
    OpenRevive(2);
    PressBack();
    // Eleven seconds run past the ten of both offers, so a countdown left running by a closed
    // dialog would add a third cancel to the list.
    Frames(60 * 11);
    EXPECT_EQ(results, (std::vector<int>{DialogRevive::ACTION_CANCEL, DialogRevive::ACTION_CANCEL}));
}
