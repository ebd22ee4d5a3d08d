/*
 * Abstract interface between the game and an ad network. AdNetworkSdk creates banners and
 * interstitials that then belong to the caller, and lends out its one rewarded video. An ad is
 * requested with LoadAd, checked with IsLoaded where it has that, and then shown; what happens to
 * it comes back through the callback members.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the game asks of an ad-network SDK: banner views, interstitials and the one rewarded-video
// object, each with its callbacks. Callbacks arrive on the main thread.
struct AdRequest {
    std::vector<std::string> testDevices;
    // Additional named settings for the network, such as "max_ad_content_rating" with the value
    // "G".
    std::map<std::string, std::string> extras;
};

enum class AdPosition { Bottom, Top };

class BannerViewAd {
public:
    // Virtual because callers own the view through a unique_ptr to this base class.
    virtual ~BannerViewAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual bool IsLoaded() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    // Each callback holds one receiver: assigning a new function replaces the former one.
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual bool IsLoaded() const = 0;
    // The unit is named with each load because the object is shared; banners and interstitials get
    // theirs at creation.
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual void Show() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    std::function<void(double amount, const std::string& type)> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // The adaptive full-width banner at the position.
    virtual std::unique_ptr<BannerViewAd> CreateSmartBanner(const std::string& unitId, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // A reference, not ownership: callers must not delete the object.
    virtual RewardBasedVideoAd& RewardBasedVideoInstance() = 0;
};
