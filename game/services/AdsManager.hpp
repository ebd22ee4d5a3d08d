#pragma once
#include <functional>

// The ad facade: chooses one provider at start-up and forwards every request to it.
class AdsManager {
public:
    // Set by the server's session answer when ratioShowAds is 100; never cleared in a run.
    bool serverDisableAll = false;

    // The current runtime's.
    static AdsManager& Get();

    static void InitAds();
    static void ShowBanner();
    static void HideBanner();
    static void ShowInterstitial();
    static bool CheckCanShowVideoReward();
    static void ShowVideoReward(std::function<void()> success, std::function<void()> fail);
    static void ApplicationPause(bool isPaused);
    // The provider for a run: ADS_NETWORK when a uniform draw in [0, 100] is below 100 - ratio.
    static int ChooseProvider(float ratioShowAds);
};
