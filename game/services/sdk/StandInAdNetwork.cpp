/*
 * Plays the part of an ad network. Loading an interstitial or a video draws its result from the
 * network's random generator, waits on a timer and then sets the ad's loaded flag; showing it
 * spends that flag and hands over to the current presenter. Ads keep a reference to their network,
 * so it must outlive them.
 */
#include "game/services/sdk/StandInAdNetwork.hpp"

#include "engine/core/Log.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/SdkTimer.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"

namespace {
constexpr const char* NO_FILL = "No fill";

// Loads after the set time; then `loaded` is set and exactly one of the callbacks runs.
template <typename Ad>
void StartLoad(StandInAdNetwork& network, Ad& ad, const std::shared_ptr<int>& alive) {
    ++network.loadRequests;
    // Drawn at the request and not when the timer fires, so results follow the order of the
    // requests and a later change of the fill rate leaves this load alone.
    const bool fill = network.DrawFill();
    // The work holds a plain reference to the ad; the token belongs to the same ad, so the timer
    // skips the work once the ad is gone.
    SdkTimer::After(StandInAdSettings::Current().loadSeconds, alive, [&ad, fill] {
        ad.loaded = fill;
        if (fill) {
            if (ad.onAdLoaded) ad.onAdLoaded();
        } else if (ad.onAdFailedToLoad) {
            ad.onAdFailedToLoad(NO_FILL);
        }
    });
}

class Banner : public BannerViewAd {
public:
    explicit Banner(StandInAdNetwork& network) : network_(network) {}
    void LoadAd(const AdRequest&) override {
        // A banner counts as a load request but draws no fill and waits for no timer: it is shown
        // at once.
        ++network_.loadRequests;
        AdPresenter::Current().ShowBanner();
    }
    void Hide() override { AdPresenter::Current().HideBanner(); }
    void Destroy() override { AdPresenter::Current().HideBanner(); }

private:
    StandInAdNetwork& network_;
};

class Interstitial : public InterstitialAd {
public:
    explicit Interstitial(StandInAdNetwork& network) : network_(network) {}
    bool IsLoaded() const override { return loaded; }
    void LoadAd(const AdRequest&) override { StartLoad(network_, *this, alive_); }
    void Show() override {
        if (!loaded) return;
        // Cleared before the callbacks run, so one load pays for one show and a second Show
        // without a new load does nothing.
        loaded = false;
        if (onAdOpening) onAdOpening();
        // The presenter may keep this callback longer than the ad lives, so the token is tested
        // before any member is read.
        AdPresenter::Current().ShowInterstitial([this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired() && onAdClosed) onAdClosed();
        });
    }
    void Destroy() override { loaded = false; }
    bool loaded = false;

private:
    StandInAdNetwork& network_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
}  // namespace

class StandInAdNetwork::Video : public RewardBasedVideoAd {
public:
    explicit Video(StandInAdNetwork& network) : network_(network) {}
    bool IsLoaded() const override { return loaded; }
    void LoadAd(const AdRequest&, const std::string&) override { StartLoad(network_, *this, alive_); }
    void Show() override {
        if (!loaded) return;
        loaded = false;
        if (onAdOpening) onAdOpening();
        std::weak_ptr<int> alive = alive_;
        // The braces fill VideoCallbacks in its declared order: started, rewarded, closed. All
        // three have the same type, so swapping them would still compile.
        AdPresenter::Current().ShowRewardedVideo({
            [this, alive] { if (!alive.expired() && onAdStarted) onAdStarted(); },
            [this, alive] { if (!alive.expired() && onAdRewarded) onAdRewarded(1, "coins"); },
            [this, alive] { if (!alive.expired() && onAdClosed) onAdClosed(); },
        });
    }
    bool loaded = false;

private:
    StandInAdNetwork& network_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

StandInAdNetwork::StandInAdNetwork() : video_(std::make_unique<Video>(*this)) {}
// Defined here, where Video is complete, because unique_ptr needs the full type to delete it.
StandInAdNetwork::~StandInAdNetwork() = default;

void StandInAdNetwork::Initialize(const std::string& id) {
    appId = id;
    engine::Log::Info("Ad network (stand-in): initialised for " + id);
}

std::unique_ptr<BannerViewAd> StandInAdNetwork::CreateSmartBanner(const std::string&, AdPosition) {
    return std::make_unique<Banner>(*this);
}

std::unique_ptr<InterstitialAd> StandInAdNetwork::CreateInterstitial(const std::string&) {
    return std::make_unique<Interstitial>(*this);
}

RewardBasedVideoAd& StandInAdNetwork::RewardBasedVideoInstance() { return *video_; }

bool StandInAdNetwork::DrawFill() {
    // The draw lies from 0 up to but not including 1, so a rate of 1 fills every load, 0 fills
    // none and 0.25 about a quarter. The fixed seed repeats the same draws for each new network.
    return std::uniform_real_distribution<double>(0, 1)(random_) < StandInAdSettings::Current().fillRate;
}
