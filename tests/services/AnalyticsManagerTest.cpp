#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/framework/AppUtils.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/AttributionManager.hpp"
#include "game/services/GameStatsManager.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/SdkEventLog.hpp"
#include "game/services/sdk/StandInAppAnalytics.hpp"
#include "game/services/sdk/StandInAttribution.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

using nlohmann::json;

namespace {
// The stand-in answers its dependency check after half a second.
constexpr int FRAMES_TO_READY = 40;
}  // namespace

class AnalyticsTest : public GameFixture {
protected:
    AnalyticsTest() {
        auto sdk = std::make_unique<StandInAppAnalytics>();
        appAnalytics = sdk.get();
        AnalyticsSdks::UseAppAnalytics(std::move(sdk));
    }

    // The start-up steps of the analytics services, then the readiness answer.
    void StartAnalytics() {
        // Game analytics comes first because it drops what it is sent before its start. The 40
        // frames then outlast the half second, 30 frames, that the readiness answer takes.
        GameStatsManager::InitGameAnalytics();
        AnalyticsManager::InitAnalytics();
        Frames(FRAMES_TO_READY);
    }

    std::vector<json> Lines() const {
        std::vector<json> lines;
        // The file is read afresh on each call. One that does not exist yet simply gives no lines,
        // so this also works before the first event.
        std::ifstream in(data.path() / SdkEventLog::FILE_NAME);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    std::vector<json> LinesWithEvent(const std::string& event) const {
        std::vector<json> found;
        for (auto& l : Lines()) {
            if (l["event"] == event) found.push_back(l);
        }
        return found;
    }

    StandInAppAnalytics* appAnalytics = nullptr;
};

TEST_F(AnalyticsTest, NothingIsSentBeforeTheSdkSaysItIsReady) {
    GameStatsManager::InitGameAnalytics();
    AnalyticsManager::InitAnalytics();
    AnalyticsManager::LogLevelStart(3);
    AnalyticsManager::WatchVideoRewardHome(1);
    // 10 frames are a sixth of a second, short of the half second the answer takes.
    Frames(10);
    EXPECT_FALSE(AnalyticsManager::Get().analyticsInitialized);
    EXPECT_TRUE(Lines().empty());

    Frames(FRAMES_TO_READY);
    ASSERT_TRUE(AnalyticsManager::Get().analyticsInitialized);
    const auto lines = Lines();
    // Only the login is there: both events above are lost, for game analytics too, although that
    // was already started.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["sdk"], "app-analytics");
    EXPECT_EQ(lines[0]["event"], "login");
    EXPECT_TRUE(lines[0]["params"].empty());

    // The same call as before now goes through, with one line for each SDK.
    AnalyticsManager::LogLevelStart(3);
    EXPECT_EQ(LinesWithEvent("BoltoLevelStart").size(), 1u);
    EXPECT_EQ(LinesWithEvent("Level3").size(), 1u);
}

TEST_F(AnalyticsTest, UnavailableDependenciesKeepAnalyticsOffForTheRun) {
    engine::Platform::SetDevelopmentBuild(true);
    LogCapture log;
    // The message checked below is a debug line, so the level is lowered for the capture to see
    // it.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    // This is set before the start, whose dependency check asks for it.
    appAnalytics->dependencyStatus = AppAnalyticsSdk::DependencyStatus::UNAVAILABLE_MISSING;
    StartAnalytics();
    AnalyticsManager::LogLevelComplete(5);
    EXPECT_FALSE(AnalyticsManager::Get().analyticsInitialized);
    EXPECT_TRUE(log.Contains("AnalyticsManager: Could not resolve all dependencies: UnavailableMissing"));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsTest, EachEventSendsItsOneParameterAndItsGameAnalyticsCounterpart) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* event;
        const char* parameter;
        int value;
        const char* gameEvent;  // progression name or the design event
        json gameParams;
    };
    const json START = {{"type", "progression"}, {"status", "Start"}};
    const json FAIL = {{"type", "progression"}, {"status", "Fail"}};
    const json COMPLETE = {{"type", "progression"}, {"status", "Complete"}};
    // The JSON library compares numbers by value, so 2.0 here also equals a 2 read back from the
    // file.
    auto design = [](double value) { return json{{"type", "design"}, {"value", value}}; };
    // The video events share one design name in game analytics and differ only by value, 0 to 6:
    // the shop's is 1, the revive's 2. The last two cases call the same method, whose flag picks 3
    // for game over and 4 for level complete while the app event's name stays the same.
    const std::vector<Case> cases = {
        {"level start", [] { AnalyticsManager::LogLevelStart(7); }, "BoltoLevelStart", "Level", 7, "Level7", START},
        {"level fail", [] { AnalyticsManager::LogLevelFail(8); }, "BoltoLevelFail", "Level", 8, "Level8", FAIL},
        {"level 12 finished", [] { AnalyticsManager::LogLevelComplete(12); }, "BoltoLevelComplete", "Level", 12,
         "Level12", COMPLETE},
        {"revive", [] { AnalyticsManager::WatchVideoRevive(9); }, "BoltoWatchVideoRevive", "Level", 9,
         "Watch Video Reward", design(2)},
        {"home video", [] { AnalyticsManager::WatchVideoRewardHome(1); }, "BoltoWatchVideoReward", "Complete", 1,
         "Watch Video Reward", design(0)},
        {"shop video", [] { AnalyticsManager::WatchVideoRewardShop(1); }, "BoltoWatchVideoRewardShop", "Complete", 1,
         "Watch Video Reward", design(1)},
        {"home reward dialog", [] { AnalyticsManager::WatchVideoStartReward(1); }, "BoltoWatchVideoStartReward",
         "Complete", 1, "Watch Video Reward", design(6)},
        {"level-complete reward dialog", [] { AnalyticsManager::WatchVideoLevelCompleteReward(1); },
         "BoltoWatchVideoLevelCompleteReward", "Complete", 1, "Watch Video Reward", design(5)},
        {"game-over video", [] { AnalyticsManager::WatchVideoRewardEndGame(1, true); },
         "BoltoWatchVideoRewardEndGame", "Complete", 1, "Watch Video Reward", design(3)},
        {"level-complete video", [] { AnalyticsManager::WatchVideoRewardEndGame(1, false); },
         "BoltoWatchVideoRewardEndGame", "Complete", 1, "Watch Video Reward", design(4)},
    };
    StartAnalytics();
    const std::int64_t before = AppUtils::CurrentTimeMiliseconds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log grows from case to case, so the new lines are found by the count before the
        // call. The login is already there, which puts the first case's pair at 1 and 2, app
        // analytics first.
        const size_t already = Lines().size();
        c.call();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), already + 2);
        const json& app = lines[already];
        EXPECT_EQ(app["sdk"], "app-analytics");
        EXPECT_EQ(app["event"], c.event);
        // The double braces make an object with one key, and comparing the whole object rules out
        // a further parameter.
        EXPECT_EQ(app["params"], (json{{c.parameter, c.value}}));
        // 7 and 7.0 compare as equal, so the integer type needs a check of its own.
        EXPECT_TRUE(app["params"][c.parameter].is_number_integer());
        EXPECT_GE(app["timeMs"].get<std::int64_t>(), before);
        const json& game = lines[already + 1];
        EXPECT_EQ(game["sdk"], "game-analytics");
        EXPECT_EQ(game["event"], c.gameEvent);
        EXPECT_EQ(game["params"], c.gameParams);
    }
}

TEST_F(AnalyticsTest, WithoutADataFolderEventsGoToTheDebugLogOnly) {
    engine::Platform::SetDevelopmentBuild(true);
    // Closed before the start, so that not even the login reaches a file.
    engine::Prefs::Close();
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    StartAnalytics();
    AnalyticsManager::LogLevelFail(4);
    EXPECT_TRUE(SdkEventLog::File().empty());
    // This matches the raw text, so it also holds the log to this key order and to no spaces.
    EXPECT_TRUE(log.Contains(R"("event":"BoltoLevelFail","params":{"Level":4})"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / SdkEventLog::FILE_NAME));
}

TEST_F(AnalyticsTest, GameAnalyticsDropsEventsBeforeItStarts) {
    LogCapture log;
    // Only the app side is started here. The level call therefore gives one app line, while its
    // game analytics half is dropped with a message.
    AnalyticsManager::InitAnalytics();
    Frames(FRAMES_TO_READY);
    AnalyticsManager::LogLevelStart(2);
    EXPECT_EQ(LinesWithEvent("BoltoLevelStart").size(), 1u);
    EXPECT_TRUE(LinesWithEvent("Level2").empty());
    EXPECT_TRUE(log.Contains("Game analytics (stand-in): not initialised, event dropped: Level2"));
}

class AttributionTest : public AnalyticsTest {
protected:
    AttributionTest() {
        // Environment variables outlive a test, so the key is cleared before each one here and
        // again in the destructor.
        unsetenv(AttributionSettings::DEV_KEY_ENV);
        auto sdk = std::make_unique<StandInAttribution>();
        attribution = sdk.get();
        AnalyticsSdks::UseAttribution(std::move(sdk));
    }
    ~AttributionTest() override { unsetenv(AttributionSettings::DEV_KEY_ENV); }
    StandInAttribution* attribution = nullptr;
};

TEST_F(AttributionTest, StartsWithTheAppIdAndKeyThenAsksForConversionDataAndReportsTheLaunch) {
    engine::Platform::SetDevelopmentBuild(true);
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    AttributionManager::InitAttribution();
    std::vector<std::string> events;
    // Lines stand in the order of the calls, so the list below checks the sequence as well as the
    // names: the SDK gets its id and is started before it is asked for conversion data.
    for (auto& l : Lines()) {
        EXPECT_EQ(l["sdk"], "attribution");
        events.push_back(l["event"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"setAppId", "start", "setConversionDataReceiver", "getConversionData",
                                                "trackAppLaunch"}));
    EXPECT_EQ(attribution->appId, AttributionSettings::ANDROID_APP_ID);
    EXPECT_EQ(attribution->conversionDataReceiver, "StartUp");
    EXPECT_EQ(attribution->appLaunches, 1);
    // The default key has the expected length, so the length message must not appear.
    EXPECT_FALSE(log.Contains("expected 22"));

    // The key is never written out.
    std::ifstream in(data.path() / SdkEventLog::FILE_NAME);
    // The whole file is searched as one string, so the key would be found in whatever field it
    // stood.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.find(AttributionManager::Get().devKey), std::string::npos);
    EXPECT_FALSE(log.Contains(AttributionManager::Get().devKey));
}

TEST_F(AttributionTest, TheDeveloperKeyComesFromTheEnvironmentWhenSet) {
    // Each run makes its settings afresh.
    unsetenv(AttributionSettings::DEV_KEY_ENV);
    // A temporary is built for each check, because the key is read from the environment when the
    // object is made.
    EXPECT_EQ(AttributionManager().devKey, AttributionSettings::DEFAULT_DEV_KEY);
    EXPECT_EQ(std::string(AttributionSettings::DEFAULT_DEV_KEY).size(), AttributionSettings::DEV_KEY_LENGTH);
    setenv(AttributionSettings::DEV_KEY_ENV, "k3yFromTheBuildMachine", 1);
    EXPECT_EQ(AttributionManager().devKey, "k3yFromTheBuildMachine");
    setenv(AttributionSettings::DEV_KEY_ENV, "", 1);
    EXPECT_EQ(AttributionManager().devKey, AttributionSettings::DEFAULT_DEV_KEY);
}

TEST_F(AttributionTest, AKeyOfTheWrongLengthIsReportedWithoutShowingIt) {
    LogCapture log;
    setenv(AttributionSettings::DEV_KEY_ENV, "short-secret", 1);
    // The run's own manager may have read its key before the variable was set, so it is replaced
    // by one made now; InitAttribution works on that instance.
    AttributionManager::Get() = AttributionManager();
    AttributionManager::InitAttribution();
    // "short-secret" has 12 characters, and the message gives only that number.
    EXPECT_TRUE(log.Contains("AttributionManager: the developer key has 12 characters, expected 22"));
    EXPECT_FALSE(log.Contains("short-secret"));
    // A wrong length is reported but does not stop the SDK from being started.
    EXPECT_TRUE(attribution->started);
}

TEST_F(AttributionTest, AnSdkThatFailsIsLoggedAndTheGameGoesOn) {
    // Throws when it is started, after the app id has been taken; launches shows whether the steps
    // after that still ran.
    class Failing : public AttributionSdk {
    public:
        void SetAppId(const std::string&) override {}
        void StartWithKey(const std::string&) override { throw std::runtime_error("no network"); }
        void SetConversionDataReceiver(const std::string&) override {}
        void RequestConversionData() override {}
        void TrackAppLaunch() override { ++launches; }
        int launches = 0;
    };
    auto sdk = std::make_unique<Failing>();
    Failing* failing = sdk.get();
    AnalyticsSdks::UseAttribution(std::move(sdk));
    engine::Platform::SetDevelopmentBuild(true);
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    AttributionManager::InitAttribution();
    EXPECT_TRUE(log.Contains("AttributionManager: no network"));
    // The exception ends the sequence at the start step, so the launch report that would come last
    // is not sent.
    EXPECT_EQ(failing->launches, 0);
    // Two more frames show that the run carries on after the caught error.
    Frames(2);
}
