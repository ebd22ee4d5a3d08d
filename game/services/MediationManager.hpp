/*
 * Declares the manager that shows mediated ads and remembers, for the rewarded video in progress,
 * what to do when it closes.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/framework/Singleton.hpp"

// The ad-mediation provider.
class MediationManager : public Singleton<MediationManager> {
public:
    // Build setting: the mediation SDK's application key for Android.
    static constexpr const char* APP_KEY = "8f3a2c71";

    void Init() override {}
    void OnDestroy() override;

    void InitMediation();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitialAd(float percentShow);
    void ShowVideoAds(std::function<void()> success, std::function<void()> fail);
    bool CheckCanShowVideoReward() const;

    std::function<void()> videoSuccess;
    std::function<void()> videoFail;
    // Set by the reward callback and read at closing, where it chooses between videoSuccess and
    // videoFail.
    bool isRewardVideo = false;
    bool isCloseVideo = false;
    // Refilled for each video shown and run at its close, with or without a reward.
    std::vector<std::function<void()>> VideoCompletedEvent;

private:
    void OnRewardedClosed();
};
