#include <gtest/gtest.h>

#include "game/data/AppConfig.hpp"
#include "game/framework/Constant.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/MediationManager.hpp"
#include "game/services/NetworkAdsManager.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/AdSdks.hpp"
#include "game/services/sdk/StandInAdNetwork.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"
#include "game/services/sdk/StandInMediation.hpp"
#include "support/GameFixture.hpp"

namespace {
class AdsTest : public GameFixture {
protected:
    AdsTest() {
        // The configuration is static and could still hold an earlier test's values.
        AppConfig::CONFIG.reset();
        UseStandIns();
    }

    // The SDKs and their settings are the run's: a new runtime needs them again.
    void NewRun() {
        // From here the two raw SDK pointers still name the old run's objects, until UseStandIns
        // sets them again.
        runtime = std::make_unique<engine::Runtime>();
        UseStandIns();
    }
    void UseStandIns() {
        StandInAdSettings::Current().loadSeconds = 0.25;
        StandInAdSettings::Current().videoSeconds = 1;
        auto network = std::make_unique<StandInAdNetwork>();
        auto mediation = std::make_unique<StandInMediation>();
        // The pointers are taken before the moves below empty the unique_ptrs. AdSdks owns the
        // SDKs from then on; the tests only look into them.
        networkSdk = network.get();
        mediationSdk = mediation.get();
        AdSdks::UseNetwork(std::move(network));
        AdSdks::UseMediation(std::move(mediation));
        // Ads shown by this presenter end by themselves, so the tests need no taps.
        AdPresenter::Use(std::make_unique<AutoAdPresenter>());
    }

    void Start(int provider) {
        // The provider goes in before InitAds, which would otherwise choose one by the ratio.
        Constant::Run().USE_ADS = provider;
        AdsManager::InitAds();
        Frames(30);  // loads finish
    }
    // Asks for a video and plays frames until it has ended; counts the outcomes.
    void RequestVideo() {
        // This only asks: the caller plays the frames and reads the counts afterwards.
        AdsManager::ShowVideoReward([this] { ++successes; }, [this] { ++failures; });
    }
    bool Banner() const { return AdPresenter::Current().BannerShown(); }

    StandInAdNetwork* networkSdk = nullptr;
    StandInMediation* mediationSdk = nullptr;
    int successes = 0, failures = 0;
};
}  // namespace

TEST_F(AdsTest, ProviderChoiceFollowsTheRatio) {
    AdsManager::InitAds();
    EXPECT_EQ(Constant::Run().USE_ADS, Constant::ADS_MEDIATION) << "no configuration counts as 100";
    struct Case {
        float ratio;
        double low, high;  // share of runs on the mediation SDK
    };
    // The ratio is a percentage. At 30 the share over 10000 draws has a standard deviation of
    // about 0.0046, so the limits of 0.27 and 0.33 lie more than six of them away and chance will
    // hardly fail the test. At 0 up to 10 draws may still go to mediation.
    for (Case c : {Case{100, 1, 1}, Case{0, 0, 0.001}, Case{30, 0.27, 0.33}}) {
        int mediation = 0;
        for (int i = 0; i < 10000; ++i) mediation += AdsManager::ChooseProvider(c.ratio) == Constant::ADS_MEDIATION;
        EXPECT_GE(mediation / 10000.0, c.low) << c.ratio;
        EXPECT_LE(mediation / 10000.0, c.high) << c.ratio;
    }
}

TEST_F(AdsTest, BannersAndInterstitialsWaitForTheThirdLevel) {
    for (int provider : {Constant::ADS_NETWORK, Constant::ADS_MEDIATION}) {
        SCOPED_TRACE(provider);
        GameManager::SetLastLevelUnlock(2);
        Start(provider);
        AdsManager::ShowBanner();
        AdsManager::ShowInterstitial();
        EXPECT_FALSE(Banner());
        EXPECT_EQ(mediationSdk->interstitialsShown, 0);
        RequestVideo();
        Frames(120);
        EXPECT_EQ(successes, 1) << "rewarded videos still work";

        GameManager::SetLastLevelUnlock(3);
        AdsManager::ShowBanner();
        EXPECT_TRUE(Banner());
        AdsManager::HideBanner();
        EXPECT_FALSE(Banner());
        // The counters last for the whole test, so the second provider starts again from 0.
        successes = 0;
    }
}

TEST_F(AdsTest, ServerDisableAllStopsTheNetworkProvider) {
    // This has to be set before Start, since InitAds begins the loads.
    AdsManager::Get().serverDisableAll = true;
    Start(Constant::ADS_NETWORK);
    EXPECT_EQ(networkSdk->loadRequests, 0);
    // Level 10 is well past the third-level rule, so only the server's switch can hold the banner
    // back.
    GameManager::SetLastLevelUnlock(10);
    AdsManager::ShowBanner();
    EXPECT_FALSE(Banner());
    RequestVideo();
    // The failure is counted inside the call, before a frame is played; the frames after it show
    // that no late success follows.
    EXPECT_EQ(failures, 1) << "fails at once";
    Frames(120);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(networkSdk->loadRequests, 0) << "nothing loads";
}

TEST_F(AdsTest, EachVideoRequestEndsInExactlyOneOutcome) {
    using Viewer = StandInAdSettings::Viewer;
    struct Case {
        int provider;
        Viewer viewer;
        int successes, failures;
    };
    for (Case c : {Case{Constant::ADS_NETWORK, Viewer::WATCH_TO_END, 1, 0}, Case{Constant::ADS_NETWORK, Viewer::CLOSE_EARLY, 0, 1},
                   Case{Constant::ADS_MEDIATION, Viewer::WATCH_TO_END, 1, 0},
                   Case{Constant::ADS_MEDIATION, Viewer::CLOSE_EARLY, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.provider << " " << static_cast<int>(c.viewer));
        NewRun();
        successes = failures = 0;
        // The viewer is set after NewRun, because the settings belong to the run and would go with
        // the old one.
        StandInAdSettings::Current().viewer = c.viewer;
        Start(c.provider);
        ASSERT_TRUE(AdsManager::CheckCanShowVideoReward());
        RequestVideo();
        EXPECT_EQ(successes + failures, 0) << "the outcome waits for the close";
        Frames(120);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
    }
}

TEST_F(AdsTest, NoVideoLoadedFailsAtOnceAndASecondRequestReplacesTheActions) {
    // With a fill rate of 0 the loads bring nothing, so no video is ready after Start.
    StandInAdSettings::Current().fillRate = 0;
    Start(Constant::ADS_NETWORK);
    EXPECT_FALSE(AdsManager::CheckCanShowVideoReward());
    RequestVideo();
    EXPECT_EQ(failures, 1);

    NewRun();
    StandInAdSettings::Current().fillRate = 1;
    failures = 0;
    Start(Constant::ADS_NETWORK);
    int firstSuccess = 0;
    AdsManager::ShowVideoReward([&] { ++firstSuccess; }, [&] { ++failures; });
    RequestVideo();  // before the first closes: its actions replace the first ones
    Frames(120);
    EXPECT_EQ(firstSuccess, 0);
    EXPECT_EQ(successes, 1);
}

TEST_F(AdsTest, MediationReloadsAClosedInterstitialAtOnce) {
    // Level 5 meets the third-level rule; below it no interstitial would be shown.
    GameManager::SetLastLevelUnlock(5);
    Start(Constant::ADS_MEDIATION);
    ASSERT_TRUE(mediationSdk->IsInterstitialReady());
    AdsManager::ShowInterstitial();
    EXPECT_EQ(mediationSdk->interstitialsShown, 1);
    // The count is taken while the interstitial is still up, so the reload at its close shows as
    // exactly one more. The 200 frames leave time for that load to finish as well.
    const int loadsBefore = mediationSdk->loadRequests;
    Frames(200);  // the interstitial closes by itself
    EXPECT_EQ(mediationSdk->loadRequests, loadsBefore + 1);
    EXPECT_TRUE(mediationSdk->IsInterstitialReady());
}
