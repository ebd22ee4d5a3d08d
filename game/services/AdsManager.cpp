/*
 * Passes each ad request to the one provider that USE_ADS names for the run. InitAds has to come
 * first: it replaces ADS_USE_ALL with a single choice, and until then neither provider is found
 * and requests do nothing. Banners and interstitials also wait for the player's progress, while
 * hiding and rewarded videos do not.
 */
#include "game/services/AdsManager.hpp"

#include "engine/core/Runtime.hpp"

#include "game/data/AppConfig.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/services/MediationManager.hpp"
#include "game/services/NetworkAdsManager.hpp"
#include "game/services/sdk/AdSdks.hpp"
#include "game/services/sdk/MediationSdk.hpp"

namespace {
// Banners and interstitials wait until the player has unlocked a few levels.
constexpr int MIN_LEVEL_FOR_ADS = 3;
bool AdsAllowed() { return GameManager::GetLastLevelUnlock() >= MIN_LEVEL_FOR_ADS; }
// Null unless this provider is the chosen one, so callers can try both and reach at most one.
NetworkAdsManager* Network() { return Constant::Run().USE_ADS == Constant::ADS_NETWORK ? NetworkAdsManager::Instance() : nullptr; }
MediationManager* Mediation() {
    return Constant::Run().USE_ADS == Constant::ADS_MEDIATION ? MediationManager::Instance() : nullptr;
}
}  // namespace

AdsManager& AdsManager::Get() { return engine::Runtime::Current().State<AdsManager>(); }

void AdsManager::InitAds() {
    if (Constant::Run().USE_ADS == Constant::ADS_USE_ALL) {
        // Written back to the setting, so the draw holds for later requests. Without a config the
        // ratio is 100.
        Constant::Run().USE_ADS = ChooseProvider(AppConfig::CONFIG ? AppConfig::CONFIG->ratioShowAds : 100.0f);
    }
    if (auto* n = Network()) n->InitNetworkAds();
    if (auto* m = Mediation()) m->InitMediation();
}

void AdsManager::ShowBanner() {
    if (!AdsAllowed()) return;
    if (auto* n = Network()) n->ShowBanner(true);
    if (auto* m = Mediation()) m->ShowBanner();
}

void AdsManager::HideBanner() {
    if (auto* n = Network()) n->HideBanner();
    if (auto* m = Mediation()) m->HideBanner();
}

void AdsManager::ShowInterstitial() {
    if (!AdsAllowed()) return;
    if (auto* n = Network()) n->ShowInterstitial(nullptr);
    if (auto* m = Mediation()) m->ShowInterstitialAd(100);
}

bool AdsManager::CheckCanShowVideoReward() {
    if (auto* n = Network()) return n->CheckCanShowVideoReward();
    if (auto* m = Mediation()) return m->CheckCanShowVideoReward();
    return false;
}

void AdsManager::ShowVideoReward(std::function<void()> success, std::function<void()> fail) {
    // With no provider chosen, neither callback is called.
    if (auto* n = Network()) n->ShowVideoReward(std::move(success), std::move(fail));
    else if (auto* m = Mediation()) m->ShowVideoAds(std::move(success), std::move(fail));
}

int AdsManager::ChooseProvider(float ratioShowAds) {
    const float x = AppUtils::RandomFloat(0, 100);
    // A ratio of 30 gives the network for draws below 70, about 70 % of runs. At 100 no draw is
    // below 0, so mediation is always chosen.
    return x < 100 - ratioShowAds ? Constant::ADS_NETWORK : Constant::ADS_MEDIATION;
}

void AdsManager::ApplicationPause(bool isPaused) { AdSdks::Mediation().OnApplicationPause(isPaused); }
