/*
 * Plays a mediation SDK with one interstitial and one rewarded video, whose flags are set by load
 * timers and spent when the ad is shown. Init starts the first video load and each closed video
 * starts the next, while the game has to ask for every interstitial. Playing is left to the
 * current presenter, whose callbacks test the token before they touch this object.
 */
#include "game/services/sdk/StandInMediation.hpp"

#include "engine/core/Log.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/SdkTimer.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"

bool StandInMediation::DrawFill() {
    return std::uniform_real_distribution<double>(0, 1)(random_) < StandInAdSettings::Current().fillRate;
}

void StandInMediation::Init(const std::string& appKey, const std::vector<std::string>&) {
    initialised = true;
    engine::Log::Info("Ad mediation (stand-in): initialised for " + appKey);
    LoadVideo();
}

void StandInMediation::LoadVideo() {
    ++loadRequests;
    const bool fill = DrawFill();
    SdkTimer::After(StandInAdSettings::Current().loadSeconds, alive_, [this, fill] {
        // Only a change is announced: a load that finds no fill while no video is available passes
        // silently.
        if (videoAvailable_ == fill) return;
        videoAvailable_ = fill;
        if (onRewardedVideoAvailabilityChanged) onRewardedVideoAvailabilityChanged(fill);
    });
}

void StandInMediation::LoadInterstitial() {
    ++loadRequests;
    const bool fill = DrawFill();
    // The interface has no callback for this result, so the flag is its only sign.
    SdkTimer::After(StandInAdSettings::Current().loadSeconds, alive_, [this, fill] { interstitialReady_ = fill; });
}

void StandInMediation::ShowInterstitial() {
    if (!interstitialReady_) return;
    interstitialReady_ = false;
    ++interstitialsShown;
    if (onInterstitialAdOpened) onInterstitialAdOpened();
    AdPresenter::Current().ShowInterstitial([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired() && onInterstitialAdClosed) onInterstitialAdClosed();
    });
}

void StandInMediation::DisplayBanner() { AdPresenter::Current().ShowBanner(); }

void StandInMediation::HideBanner() { AdPresenter::Current().HideBanner(); }

void StandInMediation::ShowRewardedVideo() {
    if (!videoAvailable_) return;
    // Spent before any callback runs, so a handler that calls ShowRewardedVideo again gets
    // nothing. The game hears of the lost availability first, then of the opening.
    videoAvailable_ = false;
    if (onRewardedVideoAvailabilityChanged) onRewardedVideoAvailabilityChanged(false);
    if (onRewardedVideoAdOpened) onRewardedVideoAdOpened();
    std::weak_ptr<int> alive = alive_;
    // The started slot stays empty because the mediation interface has no such event.
    AdPresenter::Current().ShowRewardedVideo({
        nullptr,
        [this, alive] { if (!alive.expired() && onRewardedVideoAdRewarded) onRewardedVideoAdRewarded("DefaultRewardedVideo"); },
        [this, alive] {
            if (alive.expired()) return;
            // Ended is raised on closing, so a video that the automatic presenter closes early
            // reports it too, only without a reward.
            if (onRewardedVideoAdEnded) onRewardedVideoAdEnded();
            if (onRewardedVideoAdClosed) onRewardedVideoAdClosed();
            LoadVideo();  // the next video loads by itself, as a mediation SDK does
        },
    });
}
