#pragma once
#include <memory>
#include <random>

#include "game/services/sdk/MediationSdk.hpp"

// Our own ad mediation for machines without the real SDK: interstitials and rewarded videos
// become ready after StandInAdSettings' load time at its fill rate; the AdPresenter plays them.
class StandInMediation : public MediationSdk {
public:
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    void ValidateIntegration() override {}
    void SetAdaptersDebug(bool) override {}
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    void LoadSmartBannerAtBottom() override { ++loadRequests; }
    void DisplayBanner() override;
    void HideBanner() override;
    bool IsRewardedVideoAvailable() const override { return videoAvailable_; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool isPaused) override { paused = isPaused; }

    int loadRequests = 0;
    int interstitialsShown = 0;
    bool initialised = false;
    bool paused = false;

private:
    void LoadVideo();
    bool DrawFill();
    bool interstitialReady_ = false;
    bool videoAvailable_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::mt19937 random_{11};
};
