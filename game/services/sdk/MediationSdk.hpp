/*
 * Interface between the game and an ad mediator: requests go out through virtual methods, and
 * results come back through public callback members that the game fills in. An interstitial is
 * loaded by a call, but rewarded video has no load call, so its availability is asked for or
 * announced.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

// What the game asks of an ad-mediation SDK. Callbacks arrive on the main thread.
class MediationSdk {
public:
    virtual ~MediationSdk() = default;
    virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadSmartBannerAtBottom() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;

    // An implementation has to test each of these before calling it, since an unset std::function
    // throws when called.
    std::function<void()> onInterstitialAdClosed;
    std::function<void()> onInterstitialAdOpened;
    std::function<void()> onRewardedVideoAdOpened;
    std::function<void()> onRewardedVideoAdEnded;
    std::function<void()> onRewardedVideoAdClosed;
    std::function<void(const std::string& placement)> onRewardedVideoAdRewarded;
    std::function<void(bool available)> onRewardedVideoAvailabilityChanged;
};
