#pragma once
#include <memory>
#include <random>

#include "game/services/sdk/AdNetworkSdk.hpp"

// Our own ad network for machines without the real SDK: loads take StandInAdSettings' time and
// fill at its rate; shown ads are played by the current AdPresenter.
class StandInAdNetwork : public AdNetworkSdk {
public:
    StandInAdNetwork();
    ~StandInAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerViewAd> CreateSmartBanner(const std::string& unitId, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& RewardBasedVideoInstance() override;

    // What the game asked for, so tests can tell that nothing was loaded.
    int loadRequests = 0;
    std::string appId;

    // Decides one load by the fill rate.
    bool DrawFill();

private:
    class Video;
    std::unique_ptr<Video> video_;
    std::mt19937 random_{7};
};
