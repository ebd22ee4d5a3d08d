/*
 * Declares the manager that holds the ad objects and the actions waiting for an ad to close. The
 * SDK types are only named here, so users of this header do not pull in the SDK's own.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/framework/Singleton.hpp"

class BannerViewAd;
class InterstitialAd;
class RewardBasedVideoAd;
struct AdRequest;

// The ad-network provider: a banner, an interstitial and the rewarded video.
class NetworkAdsManager : public Singleton<NetworkAdsManager> {
public:
    // Build settings: the network's application id, the three ad units, the test device.
    static constexpr const char* APP_ID = "ca-app-pub-4017369521860347~1948230647";
    static constexpr const char* BANNER = "ca-app-pub-4017369521860347/3361946827";
    static constexpr const char* INTERSTITIAL = "ca-app-pub-4017369521860347/6057293145";
    static constexpr const char* VIDEO_REWARD = "ca-app-pub-4017369521860347/7914853360";
    static constexpr const char* TEST_DEVICE = "6F3F7326372CF85F6A1CE65A168D1635";

    // Declared here and defined in the source file, where the types held by the unique_ptr members
    // are complete.
    NetworkAdsManager();
    ~NetworkAdsManager() override;
    void Init() override {}

    void InitNetworkAds();
    void LoadInterstitial();
    void LoadVideoReward();
    void ShowBanner(bool bottom = true);
    void HideBanner();
    void ShowInterstitial(std::function<void()> finish);
    bool CheckCanShowVideoReward() const;
    void ShowVideoReward(std::function<void()> success, std::function<void()> fail);

    // Null until the first ShowBanner and again after HideBanner.
    std::unique_ptr<BannerViewAd> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    // Not owned: it points to the SDK's shared video object and stays null until the first load
    // that is allowed.
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::function<void()> finishInterstitialCalback;
    std::function<void()> videoRewardSuccess;
    std::function<void()> videoRewardFail;
    // Whether the current video has earned its reward; ShowVideoReward sets it to false before
    // each video.
    bool getRewardVideo = true;

private:
    static AdRequest MakeRequest();
    static std::string IdOrDefault(int slot, const char* builtIn);
    void OnRewardBasedVideoClosed();
};
