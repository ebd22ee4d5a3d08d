#include "game/services/sdk/AdPresenter.hpp"

#include "game/services/sdk/SdkTimer.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"

namespace {
std::unique_ptr<AdPresenter>& Slot() {
    static std::unique_ptr<AdPresenter> presenter = std::make_unique<AutoAdPresenter>();
    return presenter;
}
}  // namespace

StandInAdSettings& StandInAdSettings::Current() {
    static StandInAdSettings settings;
    return settings;
}

AdPresenter& AdPresenter::Current() { return *Slot(); }

void AdPresenter::Use(std::unique_ptr<AdPresenter> presenter) { Slot() = std::move(presenter); }

void AutoAdPresenter::ShowInterstitial(std::function<void()> closed) {
    SdkTimer::After(StandInAdSettings::Current().interstitialSeconds, alive_, std::move(closed));
}

void AutoAdPresenter::ShowRewardedVideo(VideoCallbacks callbacks) {
    const StandInAdSettings& settings = StandInAdSettings::Current();
    if (callbacks.started) callbacks.started();
    if (settings.viewer == StandInAdSettings::Viewer::CLOSE_EARLY) {
        SdkTimer::After(settings.videoSeconds / 2, alive_, std::move(callbacks.closed));
        return;
    }
    SdkTimer::After(settings.videoSeconds, alive_, [callbacks = std::move(callbacks)] {
        if (callbacks.rewarded) callbacks.rewarded();
        if (callbacks.closed) callbacks.closed();
    });
}
