#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "game/services/sdk/AdOverlay.hpp"
#include "game/services/sdk/ScreenAdPresenter.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"
#include "support/HeadlessScreen.hpp"
#include "support/UiFixture.hpp"

namespace {
class AdOverlayTest : public UiFixture {
protected:
    AdOverlayTest() {
        StandInAdSettings::Current() = {};
        runtime->scenes().LoadSceneAsync("HOME");
        Frame();
    }
    void Video() {
        presenter.ShowRewardedVideo({[this] { ++started; }, [this] { ++rewarded; }, [this] { ++closed; }});
    }
    void ClickClose() {
        // Down and up arrive in the same frame and must still count as a tap.
        Frame([] {
            engine::Input::TouchDown(0, {1210, 650});
            engine::Input::TouchUp(0, {1210, 650});
        });
    }
    ScreenAdPresenter presenter;
    int started = 0, rewarded = 0, closed = 0;
};
}  // namespace

TEST_F(AdOverlayTest, VideoWatchedToTheEndRewardsThenCloses) {
    Video();
    EXPECT_EQ(started, 1);
    // The video lasts 5 s, 300 frames: after 299 nothing has been called, and the next frame ends
    // it.
    for (int i = 0; i < 5 * 60 - 1; ++i) Frame();
    EXPECT_EQ(rewarded + closed, 0) << "the countdown is still running";
    Frame();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdOverlay::Get().VideoShowing());
}

TEST_F(AdOverlayTest, ClosingTheVideoEarlyGivesNoReward) {
    Video();
    for (int i = 0; i < 60; ++i) Frame();
    ClickClose();
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
    // 400 frames go past the point where the full video would have ended, so a countdown left
    // running would show as a second close.
    for (int i = 0; i < 400; ++i) Frame();
    EXPECT_EQ(closed, 1) << "exactly one end";
}

TEST_F(AdOverlayTest, InterstitialClosesByItsButtonAndTheBannerSurvivesScenes) {
    int interstitialClosed = 0;
    presenter.ShowInterstitial([&] { ++interstitialClosed; });
    ClickClose();
    EXPECT_EQ(interstitialClosed, 1);
    presenter.ShowBanner();
    runtime->scenes().LoadSceneAsync("SELECTLEVEL");
    Frame();
    EXPECT_TRUE(presenter.BannerShown());
    presenter.HideBanner();
    Frame();
    EXPECT_FALSE(presenter.BannerShown());
}

TEST_F(AdOverlayTest, OverlayIsDrawnOverTheHomeScreen) {
    HeadlessScreen screen(*runtime, data.path());
    ASSERT_TRUE(screen.opened());
    presenter.ShowBanner();
    Video();
    const auto file = screen.RequestShot("rewarded-video.png");
    Frame();
    EXPECT_TRUE(std::filesystem::exists(file));
    // The size only shows that a real picture was written; its content is not compared.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}
