/*
 * Exercises the dialog service with toasts and a small probe dialog: when a shown record becomes a
 * view, which record is current, and when the showing flag ends. Show() registers a record at once
 * but the view is built in the next frame, so a record shown in between replaces the earlier one.
 * The flag follows the current record alone, so it can be down while an older dialog is still
 * open. Opening effects and toast times are counted in frames at 60 to the second, with 18 frames
 * for the effect.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogService.hpp"
#include "game/ui/Toast.hpp"
#include "game/ui/ToastPrefab.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {
// Declared ahead because the view takes the record type as a template argument, while the record's
// ShowDialog() needs the complete view.
struct ProbeDialog;

// A dialog kind of the tests: its view is built from no stored resource, so it is an empty object.
struct ProbeDialogPrefab : BaseDialog<ProbeDialog, ProbeDialogPrefab> {
    static constexpr PrefabAttribute PREFAB{"Prefabs/NoProbeDialog", 100};
    int inits = 0;
    // Stays -1 until Init() runs; comparing it with the current frame count shows whether the view
    // was initialised in the frame that opened it.
    long long initFrame = -1;
    void Init() override {
        ++inits;
        initFrame = engine::Time::frameCount();
    }
    void Choose(int result) { Finish(result); }
};

struct ProbeDialog : AbstractDialogData {
    explicit ProbeDialog(Callback callback) : AbstractDialogData(std::move(callback)) {}
    void ShowDialog() override {
        // shared_from_this() needs a record already owned by a shared_ptr, which is why the tests
        // create their records with make_shared and not on the stack.
        ProbeDialogPrefab::Instance()->ShowDialog(std::static_pointer_cast<ProbeDialog>(shared_from_this()));
    }
};

class DialogServiceTest : public GameFixture {
protected:
    DialogServiceTest() {
        runtime->scenes().LoadSceneAsync("HOME");  // a canvas for the views
        Frames(1);
    }
    DialogService& service() { return *DialogService::Instance(); }
    ToastPrefab* ToastView() { return runtime->FindObjectsOfType<ToastPrefab>().empty() ? nullptr : ToastPrefab::Instance(); }
};
}  // namespace

TEST_F(DialogServiceTest, ToastOverADialogEndsTheShowingFlag) {
    std::optional<int> result;
    auto dialog = std::make_shared<ProbeDialog>([&](std::optional<int> r) { result = r; });
    dialog->Show();
    EXPECT_TRUE(service().ShowingDialog());
    Frames(1);
    ProbeDialogPrefab* view = ProbeDialogPrefab::Instance();
    EXPECT_EQ(view->inits, 1) << "a view without a panel opens without effect";

    std::make_shared<Toast>("Not enough coins", 0)->Show();
    Frames(1);
    ASSERT_NE(ToastView(), nullptr);
    EXPECT_EQ(ToastView()->textContent->text, "Not enough coins");
    EXPECT_EQ(engine::GameObject::Find("ToastPrefab")->transform().parent()->gameObject().name, "MainCanvas");
    Frames(18 + 121);  // the opening effect, then 2 s for 16 characters
    EXPECT_EQ(ToastView(), nullptr);
    EXPECT_FALSE(service().ShowingDialog()) << "the toast was the current dialog";
    EXPECT_EQ(ProbeDialogPrefab::Instance(), view) << "the dialog is still open";

    view->Choose(3);
    EXPECT_EQ(result, 3);
    Frames(1);
    EXPECT_FALSE(service().ShowingDialog());
}

TEST_F(DialogServiceTest, AViewClosedTwiceInOneFrameTellsTheServiceOnce) {
    int calls = 0;
    std::make_shared<ProbeDialog>([&](std::optional<int>) { ++calls; })->Show();
    Frames(1);
    ProbeDialogPrefab* view = ProbeDialogPrefab::Instance();
    view->Choose(1);
    // Its result opens the next dialog of the same kind in the same frame, and the back key
    // closes the old view a second time before the frame ends.
    std::make_shared<ProbeDialog>(nullptr)->Show();
    // The old view can still be reached through this pointer, but it has already reported, so
    // neither a second choice nor Close() may get through to the callback or the service.
    view->Choose(2);
    view->Close();
    EXPECT_EQ(calls, 1) << "reported once";
    EXPECT_TRUE(service().ShowingDialog()) << "the second close must not end the new dialog's showing flag";
    Frames(1);
    EXPECT_TRUE(service().ShowingDialog());
}

TEST_F(DialogServiceTest, TheLaterOfTwoRecordsOpensOnce) {
    int earlierCalls = 0;
    auto earlier = std::make_shared<ProbeDialog>([&](std::optional<int>) { ++earlierCalls; });
    earlier->Show();
    std::make_shared<Toast>("Video not ready", 1.5f)->Show();
    // IgnoreEffectOpen() returns the record it was called on, which allows chaining. The call also
    // acts on the waiting toast: without the effect its 1.5 s are 90 frames and end within the 100
    // below, whereas 18 effect frames more would make 108.
    EXPECT_EQ(service().currentDialog()->IgnoreEffectOpen().get(), service().currentDialog().get());
    Frames(1);
    EXPECT_TRUE(runtime->FindObjectsOfType<ProbeDialogPrefab>(true).empty()) << "the earlier view is never built";
    ASSERT_NE(ToastView(), nullptr);
    EXPECT_EQ(runtime->FindObjectsOfType<ToastPrefab>(true).size(), 1u);
    Frames(100);
    EXPECT_EQ(ToastView(), nullptr) << "gone after its 1.5 s";
    // A replaced record is dropped silently, so its owner must not wait for a callback.
    EXPECT_EQ(earlierCalls, 0);
}

TEST_F(DialogServiceTest, ANewToastReplacesTheTextAndTheTimer) {
    std::make_shared<Toast>("first", 1.0f)->IgnoreEffectOpen()->Show();
    Frames(1);
    Frames(45);
    std::make_shared<Toast>("second", 1.0f)->IgnoreEffectOpen()->Show();
    Frames(1);
    ASSERT_NE(ToastView(), nullptr);
    EXPECT_EQ(ToastView()->textContent->text, "second");
    // After these frames the first toast's 60-frame timer would have run out, 86 frames after its
    // opening, while the second is only 40 frames into its own; the 30 that follow take it past
    // its end.
    Frames(40);
    EXPECT_NE(ToastView(), nullptr) << "the first toast's timer was stopped";
    Frames(30);
    EXPECT_EQ(ToastView(), nullptr);
}

TEST_F(DialogServiceTest, OpeningEffectScalesThePanelAndIgnoringItInitsAtOnce) {
    std::make_shared<Toast>("hello", 5)->Show();
    Frames(1);
    ToastPrefab* view = ToastView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->dialog.Get(), nullptr);
    EXPECT_LT(view->dialog->transform().localScale.x, 0.5f) << "opening";
    Frames(20);
    EXPECT_FLOAT_EQ(view->dialog->transform().localScale.x, 1);

    auto dialog = std::make_shared<ProbeDialog>(nullptr);
    dialog->IgnoreEffectOpen();
    dialog->Show();
    Frames(1);
    EXPECT_EQ(ProbeDialogPrefab::Instance()->initFrame, runtime->frameCount());
    ProbeDialogPrefab::Instance()->Choose(0);  // no callback: closes without reporting
}

TEST_F(DialogServiceTest, ASceneChangeTakesTheViewButNotTheFlag) {
    std::make_shared<Toast>("level select", 30)->Show();
    Frames(1);
    ASSERT_NE(ToastView(), nullptr);
    runtime->scenes().LoadSceneAsync("SELECTLEVEL");
    Frames(1);
    EXPECT_TRUE(runtime->FindObjectsOfType<ToastPrefab>(true).empty()) << "the view went with its canvas";
    // The flag is cleared by the closing of a view, not by its destruction, so code that reads it
    // after a scene change can still find it set.
    EXPECT_TRUE(service().ShowingDialog()) << "its closing never ran";
}

TEST_F(DialogServiceTest, AToastShownInTheFrameTheOldOneClosesGetsAFreshView) {
    std::make_shared<Toast>("first", 5)->IgnoreEffectOpen()->Show();
    Frames(1);
    ToastPrefab* old = ToastView();
    ASSERT_NE(old, nullptr);
    // The closing view still exists in this frame, so the second Show() must not reuse it, or the
    // new text would vanish with the old view.
    Toast::Close();
    std::make_shared<Toast>("second", 5)->IgnoreEffectOpen()->Show();
    Frames(1);
    ASSERT_NE(ToastView(), nullptr) << "the new toast is not lost with the closing view";
    EXPECT_EQ(ToastView()->textContent->text, "second");
}

TEST_F(DialogServiceTest, AToastShownDuringAnothersOpeningEffectKeepsItsOwnTime) {
    std::make_shared<Toast>("first", 1)->Show();
    Frames(1 + 9);  // halfway through the opening effect
    // Nine of the first toast's 18 effect frames have run. The second one gets its own 18 + 120 =
    // 138 frames; timed from the end of the first effect it would be gone after 9 + 120 = 129,
    // before the check at 136.
    std::make_shared<Toast>("second", 2)->Show();
    Frames(1);
    ASSERT_NE(ToastView(), nullptr);
    EXPECT_EQ(ToastView()->textContent->text, "second");
    // Its own opening effect of 0.3 s, then its 2 s: the first one's effect ending on the way
    // starts no timer of its own.
    Frames(18 + 118);
    EXPECT_NE(ToastView(), nullptr) << "still within the second toast's time";
    EXPECT_FLOAT_EQ(ToastView()->dialog->transform().localScale.x, 1);
    Frames(4);
    EXPECT_EQ(ToastView(), nullptr) << "gone after it";
}

// A toast's text stays inside its box: the panel widens for a long text, up to the screen, and a
// text longer still is drawn smaller; a short one keeps the stored view's panel.
TEST_F(DialogServiceTest, AToastsTextFitsItsBox) {
    for (const std::string& text : {std::string("Saved"), std::string("You get 60 coins from watch video reward"),
                                    std::string("Watch video successfully! You need watch 2 more videos to get it ") +
                                        "and this text runs on and on past any screen"}) {
        SCOPED_TRACE(text);
        // Without the effect the panel has its full scale in the first frame, so the screen
        // rectangles measured below are final.
        std::make_shared<Toast>(text, 2)->IgnoreEffectOpen()->Show();
        Frames(1);
        ASSERT_NE(ToastView(), nullptr);
        const engine::Text& shown = *ToastView()->textContent.Get();
        const engine::ScreenRect box = shown.GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_LE(shown.PreferredWidth(), box.w) << "the text runs out of its box";
        const engine::ScreenRect panel = ToastView()->dialog->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.x + panel.w, 1280);
        EXPECT_GE(panel.w, 760) << "never narrower than the stored view";
        Toast::Close();
        Frames(1);
    }
}
