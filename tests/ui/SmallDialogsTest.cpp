/*
 * Small dialogs are driven over the loaded home screen as a player would drive them: a dialog
 * record is shown, its view is clicked or closed with the back key, and the answers that reach the
 * fixture's recorder are compared. Time moves only by stepping frames, sixty to the second, so the
 * step counts are part of what is tested. Stored preferences, toast text and the views still open
 * serve as further evidence of what a click did.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/ui/DialogAchievement.hpp"
#include "game/ui/DialogAchievementPrefab.hpp"
#include "game/ui/DialogConfirm.hpp"
#include "game/ui/DialogConfirmPrefab.hpp"
#include "game/ui/DialogLeaderBoard.hpp"
#include "game/ui/DialogLeaderBoardPrefab.hpp"
#include "game/ui/DialogRate.hpp"
#include "game/ui/DialogRatePrefab.hpp"
#include "game/ui/DialogService.hpp"
#include "support/HomeUiFixture.hpp"

namespace {
class SmallDialogsTest : public HomeUiFixture {
protected:
    // GoogleTest builds a new fixture for each test, so each body starts with the home screen
    // loaded.
    SmallDialogsTest() { LoadHome(); }
    template <typename View>
    View* ShowAndOpen(std::shared_ptr<AbstractDialogData> record) {
        // Thirty frames, half a second, pass between showing the record and looking up its view.
        record->Show();
        Steps(30);
        return Open<View>();
    }
    using Results = std::vector<std::optional<int>>;
};
}  // namespace

TEST_F(SmallDialogsTest, FiveStarsOpenTheStorePageAndCloseAfterADelay) {
    auto* rate = ShowAndOpen<DialogRatePrefab>(std::make_shared<DialogRate>(Recorder()));
    ASSERT_NE(rate, nullptr);
    Click(rate->btnStar5);
    EXPECT_EQ(engine::Platform::LastOpenedURL(), Constant::STORE_URL);
    EXPECT_TRUE(AppUtils::IsRated());
    EXPECT_EQ(engine::Prefs::GetInt("pref_rate_star", 0), 5);
    EXPECT_FALSE(rate->btnStar1To4->button->interactable);
    Click(rate->btnStar1To4);  // ignored once rated
    EXPECT_EQ(engine::Prefs::GetInt("pref_rate_star", 0), 5);
    // 85 frames are about 1.42 s, still short of the 1.5 s delay; the 5 that follow bring the
    // total to 90, which is 1.5 s.
    Steps(85);
    EXPECT_TRUE(results.empty()) << "1.5 s pass first";
    Steps(5);
    // The braces make a list holding this one answer, not a vector of that size, so a missing or
    // repeated report fails as well.
    EXPECT_EQ(results, Results{DialogRate::ACTION_RATE});
    EXPECT_EQ(Open<DialogRatePrefab>(), nullptr);
}

TEST_F(SmallDialogsTest, FewerStarsThankThePlayerAndTheCloseRemovesTheToast) {
    auto* rate = ShowAndOpen<DialogRatePrefab>(std::make_shared<DialogRate>(Recorder()));
    Click(rate->btnStar1To4);
    Steps(2);
    EXPECT_EQ(ToastText(), "Thank you for rating!");
    EXPECT_EQ(engine::Prefs::GetInt("pref_rate_star", 0), 4);
    // With the 2 frames above this is 97, about 1.62 s: past the close at 1.5 s, yet before the
    // 126 frames the toast would last alone. Its 21 characters give 2.1 s.
    Steps(95);
    EXPECT_EQ(results, Results{DialogRate::ACTION_RATE});
    EXPECT_EQ(ToastText(), "") << "2.1 s of toast cut short at 1.5 s";
}

TEST_F(SmallDialogsTest, CancelOrBackReportsCancelOnceAndStoresNothing) {
    struct Case {
        const char* how;
        bool backKey;
    };
    for (const Case c : {Case{"cancel button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.how);
        results.clear();
        auto* rate = ShowAndOpen<DialogRatePrefab>(std::make_shared<DialogRate>(Recorder()));
        if (c.backKey) {
            PressBack();
        } else {
            // The button and the back key in the same frame still report once.
            const engine::ScreenRect r = rate->btnCancel->GetComponent<engine::RectTransform>()->GetScreenRect();
            Frame([r] {
                engine::Input::PressKey(engine::Key::Escape);
                engine::Input::TouchDown(0, {r.x + r.w / 2, r.y + r.h / 2});
                engine::Input::TouchUp(0, {r.x + r.w / 2, r.y + r.h / 2});
            });
            // The key is let go a frame later, so it is not still held when the next case begins.
            Frame([] { engine::Input::ReleaseKey(engine::Key::Escape); });
        }
        Steps(2);
        EXPECT_EQ(results, Results{DialogRate::ACTION_CANCEL});
        EXPECT_FALSE(AppUtils::IsRated());
        EXPECT_EQ(Open<DialogRatePrefab>(), nullptr);
        // The back key may also bring up the home screen's quit question. It gets a second to
        // appear and is then refused, so the next case starts without it.
        Steps(60);
        if (DialogConfirmPrefab* quit = Open<DialogConfirmPrefab>()) Click(quit->btnCancel);
        Steps(2);
    }
}

TEST_F(SmallDialogsTest, ConfirmShowsItsQuestionAndReportsTheAnswer) {
    struct Case {
        const char* how;
        int expected;
    };
    for (const Case c : {Case{"ok", DialogConfirm::ACTION_OK}, Case{"cancel", DialogConfirm::ACTION_CANCEL},
                         Case{"back", DialogConfirm::ACTION_CANCEL}}) {
        SCOPED_TRACE(c.how);
        results.clear();
        auto* confirm = ShowAndOpen<DialogConfirmPrefab>(std::make_shared<DialogConfirm>("Delete it?", Recorder()));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(TextOf(confirm->textContent), "Delete it?");
        // The label both names the trace and picks the action; a label that matches none of these
        // three lines would leave the dialog unanswered.
        if (std::string(c.how) == "ok") Click(confirm->btnOk);
        if (std::string(c.how) == "cancel") Click(confirm->btnCancel);
        if (std::string(c.how) == "back") PressBack();
        Steps(2);
        EXPECT_EQ(results, Results{c.expected});
        EXPECT_FALSE(runtime->QuitRequested());
        // The home screen's own quit question, asked by the same back key, is answered no.
        while (DialogConfirmPrefab* quit = Open<DialogConfirmPrefab>()) {
            // The question gets half a second before it is clicked, and the loop goes on until no
            // confirm view is left, so the next case cannot pick up a stale one.
            Steps(30);
            Click(quit->btnCancel);
            Steps(2);
        }
    }
}

TEST_F(SmallDialogsTest, AchievementsListTheLifetimeNumbers) {
    GameManager::Get().me.UpdateGameParam(15, 31, 1234);
    GameManager::SetLastLevelUnlock(2);
    // The two level scores are added up in the view: 5,000 + 2,500 appears as 7,500. The three
    // game numbers above appear in reverse order, 1234 first.
    engine::Prefs::SetInt("pref_highscore_level_1", 5000);
    engine::Prefs::SetInt("pref_highscore_level_2", 2500);
    auto* view = ShowAndOpen<DialogAchievementPrefab>(std::make_shared<DialogAchievement>(Recorder()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->textContent), "1,234\n\n31\n\n15\n\n7,500\n\n2");
    Click(view->btnClose);
    Steps(2);
    EXPECT_EQ(results, Results{DialogAchievement::ACTION_CLOSE});
    EXPECT_EQ(DialogAchievement::ACTION_CLOSE, 1);
}

TEST_F(SmallDialogsTest, TheLeaderboardClosesWithoutAReport) {
    auto* view = ShowAndOpen<DialogLeaderBoardPrefab>(std::make_shared<DialogLeaderBoard>());
    ASSERT_NE(view, nullptr);
    Click(view->btnClose);
    Steps(2);
    EXPECT_EQ(Open<DialogLeaderBoardPrefab>(), nullptr);
    // This record takes no recorder, so the proof of closing is that the service no longer shows a
    // dialog.
    EXPECT_FALSE(DialogService::Instance()->ShowingDialog());
}
