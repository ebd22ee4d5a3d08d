/*
 * Runs interstitials, a bottom banner and rewarded videos through the mediation SDK. InitMediation
 * connects the SDK's callbacks and has to run before the first video, because the outcome of a
 * video is settled in them. ShowVideoAds stores the two possible actions, the reward callback
 * raises isRewardVideo, and OnRewardedClosed then runs one of the two.
 */
#include "game/services/MediationManager.hpp"

#include "game/framework/AppUtils.hpp"
#include "game/services/sdk/AdSdks.hpp"
#include "game/services/sdk/MediationSdk.hpp"

void MediationManager::InitMediation() {
    MediationSdk& sdk = AdSdks::Mediation();
    sdk.Init(APP_KEY, {"rewardedvideo", "interstitial", "banner"});
    sdk.ValidateIntegration();
    sdk.SetAdaptersDebug(true);
    sdk.LoadInterstitial();
    sdk.onInterstitialAdClosed = [] {
        AppUtils::Log("OnInterstitialAdsClosed");
        AdSdks::Mediation().LoadInterstitial();
    };
    sdk.onInterstitialAdOpened = [] { AppUtils::Log("OnInterstitialAdsOpend"); };
    VideoCompletedEvent.clear();
    sdk.onRewardedVideoAdOpened = [] { AppUtils::Log("OnRewardedOpenEvent"); };
    sdk.onRewardedVideoAdEnded = [] { AppUtils::Log("OnRewardedEndEvent"); };
    sdk.onRewardedVideoAdClosed = [this] { OnRewardedClosed(); };
    // The reward is only noted here and the caller's action waits for the close, so success runs
    // only if this callback arrives before the closed one.
    sdk.onRewardedVideoAdRewarded = [this](const std::string&) {
        AppUtils::Log("OnRewardVideoReward");
        isRewardVideo = true;
    };
    sdk.onRewardedVideoAvailabilityChanged = [](bool available) {
        AppUtils::Log(std::string("OnRewardedVideoAvailabilityChanged: ") + (available ? "True" : "False"));
    };
}

void MediationManager::OnDestroy() {
    Singleton<MediationManager>::OnDestroy();
    AppUtils::Log("MediationManager: destroyed");
    MediationSdk& sdk = AdSdks::Mediation();
    // These two callbacks capture this manager, the others capture nothing, so these must not
    // outlive it in the SDK.
    sdk.onRewardedVideoAdRewarded = nullptr;
    sdk.onRewardedVideoAdClosed = nullptr;
}

void MediationManager::ShowBanner() {
    AppUtils::Log("ShowBanner");
    AdSdks::Mediation().LoadSmartBannerAtBottom();
    AdSdks::Mediation().DisplayBanner();
}

void MediationManager::HideBanner() { AdSdks::Mediation().HideBanner(); }

void MediationManager::ShowInterstitialAd(float percentShow) {
    MediationSdk& sdk = AdSdks::Mediation();
    if (!sdk.IsInterstitialReady()) {
        sdk.LoadInterstitial();
        return;
    }
    // A chance in percent: with percentShow 30, a draw of 12.5 shows the ad and a draw of 55 skips
    // it.
    if (percentShow >= AppUtils::RandomFloat(0, 100)) sdk.ShowInterstitial();
}

void MediationManager::ShowVideoAds(std::function<void()> success, std::function<void()> fail) {
    videoSuccess = success;
    videoFail = fail;
    MediationSdk& sdk = AdSdks::Mediation();
    if (sdk.IsRewardedVideoAvailable()) {
        VideoCompletedEvent = {[] { AppUtils::Log("MediationManager: video completed"); }};
        isCloseVideo = false;
        // Cleared before the video starts, so that an earlier reward cannot count for this one.
        isRewardVideo = false;
        sdk.ShowRewardedVideo();
        return;
    }
    AppUtils::Log("chua load dc video");
    if (fail) fail();
}

bool MediationManager::CheckCanShowVideoReward() const { return AdSdks::Mediation().IsRewardedVideoAvailable(); }

void MediationManager::OnRewardedClosed() {
    AppUtils::Log("OnRewardedClosed");
    isCloseVideo = true;
    for (auto listener : VideoCompletedEvent) {
        if (listener) listener();
    }
    // Copied, because the action may call ShowVideoAds, which replaces both stored actions while
    // this one is still running.
    auto action = isRewardVideo ? videoSuccess : videoFail;
    if (action) action();
}
