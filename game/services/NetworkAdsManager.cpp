/*
 * Loads and shows the ad network's banner, interstitial and rewarded video. InitNetworkAds starts
 * the SDK and requests the first interstitial and video; later requests follow each attempt to
 * show one. The actions a caller passes are kept in members before the ad is shown, and the
 * closing callbacks run them from there. While AdsManager has serverDisableAll set, nothing is
 * loaded or shown.
 */
#include "game/services/NetworkAdsManager.hpp"

#include <sstream>

#include "engine/core/Log.hpp"
#include "game/data/AppConfig.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/sdk/AdNetworkSdk.hpp"
#include "game/services/sdk/AdSdks.hpp"

// Constructor and destructor are defined here because the unique_ptr members need the complete ad
// types, which the header only declares.
NetworkAdsManager::NetworkAdsManager() = default;
NetworkAdsManager::~NetworkAdsManager() = default;

AdRequest NetworkAdsManager::MakeRequest() {
    AdRequest request;
    request.testDevices.push_back(TEST_DEVICE);
    request.extras["max_ad_content_rating"] = "G";
    return request;
}

// A missing or empty piece of the external data falls back to the built-in id. Slot 0 holds the
// application id, 1 the interstitial and 2 the rewarded video; the banner has no slot and uses its
// constant.
std::string NetworkAdsManager::IdOrDefault(int slot, const char* builtIn) {
    auto piece = AppConfig::GetExtData(slot);
    return piece && !piece->empty() ? *piece : std::string(builtIn);
}

void NetworkAdsManager::InitNetworkAds() {
    // The SDK is initialised before the two loads below make their first requests.
    AdSdks::Network().Initialize(IdOrDefault(0, APP_ID));
    LoadInterstitial();
    LoadVideoReward();
}

void NetworkAdsManager::LoadInterstitial() {
    if (AdsManager::Get().serverDisableAll) return;
    if (interstitial) {
        if (interstitial->IsLoaded()) return;
        // An interstitial that is not loaded is cleared and asked again on the same object, which
        // keeps the callbacks assigned when it was created.
        interstitial->Destroy();
        interstitial->LoadAd(MakeRequest());
        return;
    }
    const std::string id = IdOrDefault(1, INTERSTITIAL);
    interstitial = AdSdks::Network().CreateInterstitial(id);
    AppUtils::Log("LoadInterstitial: interstitialId=" + id);
    interstitial->onAdLoaded = [] { engine::Log::Info("HandleAdLoaded event received"); };
    interstitial->onAdFailedToLoad = [](const std::string& message) {
        engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    };
    interstitial->onAdOpening = [] { engine::Log::Info("HandleAdOpened event received"); };
    interstitial->onAdClosed = [this] {
        engine::Log::Info("HandleAdClosed event received");
        if (finishInterstitialCalback) finishInterstitialCalback();
    };
    interstitial->onAdLeavingApplication = [] { engine::Log::Info("HandleAdLeavingApplication event received"); };
    interstitial->LoadAd(MakeRequest());
}

void NetworkAdsManager::ShowInterstitial(std::function<void()> finish) {
    AppUtils::Log("ShowInterstitial");
    if (AdsManager::Get().serverDisableAll) return;
    // Stored before Show, since onAdClosed takes the action from this member and not from the
    // call.
    finishInterstitialCalback = finish;
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        LoadInterstitial();
        return;
    }
    AppUtils::Log("Cannot load interstitial");
    LoadInterstitial();
    // With no ad to wait for, the caller goes on at once.
    if (finish) finish();
}

// The position counts only when the view is created. A view that already exists is reloaded where
// it is, so moving the banner from bottom to top takes a HideBanner first.
void NetworkAdsManager::ShowBanner(bool bottom) {
    if (AdsManager::Get().serverDisableAll) return;
    if (bannerView) {
        bannerView->Destroy();
    } else {
        bannerView = AdSdks::Network().CreateSmartBanner(BANNER, bottom ? AdPosition::Bottom : AdPosition::Top);
    }
    bannerView->LoadAd(MakeRequest());
}

void NetworkAdsManager::HideBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Destroy();
    // Dropping the view makes the next ShowBanner create a new one, at the position it is given.
    bannerView.reset();
}

void NetworkAdsManager::LoadVideoReward() {
    if (AdsManager::Get().serverDisableAll) return;
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return;
    // The SDK owns this single video object, so the callbacks are attached once, when the pointer
    // is first fetched; later loads reuse them.
    if (!rewardBasedVideo) {
        rewardBasedVideo = &AdSdks::Network().RewardBasedVideoInstance();
        RewardBasedVideoAd& v = *rewardBasedVideo;
        v.onAdLoaded = [] { engine::Log::Info("HandleRewardBasedVideoLoaded event received"); };
        v.onAdFailedToLoad = [](const std::string& message) {
            engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
        };
        v.onAdOpening = [] { engine::Log::Info("HandleRewardBasedVideoOpened event received"); };
        v.onAdStarted = [] { engine::Log::Info("HandleRewardBasedVideoStarted event received"); };
        // Only raises the flag; the success action runs when the video closes, so the reward has
        // to be reported before that.
        v.onAdRewarded = [this](double amount, const std::string& type) {
            std::ostringstream text;
            text << amount;
            engine::Log::Info("HandleRewardBasedVideoRewarded event received for " + text.str() + " " + type);
            getRewardVideo = true;
        };
        v.onAdClosed = [this] { OnRewardBasedVideoClosed(); };
        v.onAdLeavingApplication = [] { engine::Log::Info("HandleRewardBasedVideoLeftApplication event received"); };
    }
    const std::string id = IdOrDefault(2, VIDEO_REWARD);
    rewardBasedVideo->LoadAd(MakeRequest(), id);
    AppUtils::Log("LoadVideoReward: videoRewardId=" + id);
}

void NetworkAdsManager::OnRewardBasedVideoClosed() {
    engine::Log::Info("HandleRewardBasedVideoClosed event received");
    // Copied first: the outcome action may start the next video request.
    auto action = getRewardVideo ? videoRewardSuccess : videoRewardFail;
    if (action) action();
}

bool NetworkAdsManager::CheckCanShowVideoReward() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void NetworkAdsManager::ShowVideoReward(std::function<void()> success, std::function<void()> fail) {
    if (AdsManager::Get().serverDisableAll) {
        // The caller still gets an answer when ads are switched off, and the actions stored for an
        // earlier video stay as they are.
        if (fail) fail();
        return;
    }
    videoRewardSuccess = success;
    videoRewardFail = fail;
    if (CheckCanShowVideoReward()) {
        HideBanner();
        // Reset before Show, or a reward from the previous video, or the initial true, would make
        // an early close count as watched.
        getRewardVideo = false;
        rewardBasedVideo->Show();
        LoadVideoReward();
        return;
    }
    // No video is ready: one is requested for a later attempt, and this attempt fails immediately
    // without waiting for it.
    LoadVideoReward();
    if (fail) fail();
}
