/*
 * Keeps one ad presenter per runtime and plays ads without a screen by turning each one into a
 * timer that ends it. The lengths are read from the settings when an ad is shown, so a later
 * change does not touch a timer already running.
 */
#include "game/services/sdk/AdPresenter.hpp"

#include "engine/core/Runtime.hpp"
#include "game/services/sdk/SdkTimer.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"

namespace {
// The run's presenter: a new run shows ads unattended until a window sets its own.
struct RunPresenter {
    std::unique_ptr<AdPresenter> presenter = std::make_unique<AutoAdPresenter>();
};
}  // namespace

StandInAdSettings& StandInAdSettings::Current() { return engine::Runtime::Current().State<StandInAdSettings>(); }

AdPresenter& AdPresenter::Current() { return *engine::Runtime::Current().State<RunPresenter>().presenter; }

// The presenter replaced here is destroyed, so references from Current() go stale and the pending
// timers of an AutoAdPresenter no longer report anything.
void AdPresenter::Use(std::unique_ptr<AdPresenter> presenter) {
    engine::Runtime::Current().State<RunPresenter>().presenter = std::move(presenter);
}

void AutoAdPresenter::ShowInterstitial(std::function<void()> closed) {
    SdkTimer::After(StandInAdSettings::Current().interstitialSeconds, alive_, std::move(closed));
}

void AutoAdPresenter::ShowRewardedVideo(VideoCallbacks callbacks) {
    const StandInAdSettings& settings = StandInAdSettings::Current();
    if (callbacks.started) callbacks.started();
    // Only CLOSE_EARLY takes the short path: a 5 second video closes after 2.5 without a reward.
    // PLAYER runs to the end here, like WATCH_TO_END.
    if (settings.viewer == StandInAdSettings::Viewer::CLOSE_EARLY) {
        SdkTimer::After(settings.videoSeconds / 2, alive_, std::move(callbacks.closed));
        return;
    }
    SdkTimer::After(settings.videoSeconds, alive_, [callbacks = std::move(callbacks)] {
        if (callbacks.rewarded) callbacks.rewarded();
        if (callbacks.closed) callbacks.closed();
    });
}
