/*
 * Reports game events to two analytics services in turn. InitAnalytics asks the app-analytics SDK
 * whether it can run and the answer sets a flag; Send checks that flag, and its result decides
 * whether the second service hears of the event. So the two get the same events, and both miss
 * those that come before the answer.
 */
#include "game/services/AnalyticsManager.hpp"

#include <exception>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/GameStatsManager.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/AppAnalyticsSdk.hpp"

namespace {
constexpr const char* LEVEL = "Level";
constexpr const char* COMPLETE = "Complete";

// True when the event may go out; the SDK gets it under its name with the one parameter.
bool Send(const char* event, const char* parameter, int value) {
    // An event that comes too early is dropped, not kept for later.
    if (!AnalyticsManager::Get().analyticsInitialized) return false;
    AnalyticsSdks::AppAnalytics().LogEvent(event, parameter, value);
    return true;
}
}  // namespace

AnalyticsManager& AnalyticsManager::Get() { return engine::Runtime::Current().State<AnalyticsManager>(); }

void AnalyticsManager::InitAnalytics() {
    using Status = AppAnalyticsSdk::DependencyStatus;
    try {
        // The answer may come on an SDK thread, which has no current runtime: it sets this run's flag.
        std::atomic<bool>& analyticsInitialized = Get().analyticsInitialized;
        // The lambda holds a reference to the flag and does not call Get(), which needs a current
        // runtime.
        AnalyticsSdks::AppAnalytics().CheckAndFixDependencies([&analyticsInitialized](Status status) {
            if (status == Status::AVAILABLE) {
                analyticsInitialized = true;
                // Goes straight to the SDK and not through Send, because Send looks the flag up
                // through Get().
                AnalyticsSdks::AppAnalytics().LogLoginEvent();
                return;
            }
            analyticsInitialized = false;
            AppUtils::Log("AnalyticsManager: Could not resolve all dependencies: " +
                          std::string(AppAnalyticsSdk::StatusName(status)));
        });
    } catch (const std::exception& e) {
        // A failure to start the check is only logged: the flag stays false, and the game runs on
        // without analytics.
        engine::Log::Error(std::string("AnalyticsManager: ") + e.what());
    }
}

void AnalyticsManager::LogLevelStart(int level) {
    if (Send("BoltoLevelStart", LEVEL, level)) GameStatsManager::LogLevelStart(level);
}

void AnalyticsManager::LogLevelFail(int level) {
    if (Send("BoltoLevelFail", LEVEL, level)) GameStatsManager::LogLevelFail(level);
}

void AnalyticsManager::LogLevelComplete(int level) {
    if (Send("BoltoLevelComplete", LEVEL, level)) GameStatsManager::LogLevelComplete(level);
}

void AnalyticsManager::WatchVideoRevive(int level) {
    // The level goes to the first service only; the second is told just the placement, as with the
    // other video events.
    if (Send("BoltoWatchVideoRevive", LEVEL, level)) {
        GameStatsManager::LogVideoReward(GameStatsManager::LogVideoRewardView::REVIVE);
    }
}

void AnalyticsManager::WatchVideoRewardHome(int complete) {
    if (Send("BoltoWatchVideoReward", COMPLETE, complete)) {
        GameStatsManager::LogVideoReward(GameStatsManager::LogVideoRewardView::HOME);
    }
}

void AnalyticsManager::WatchVideoRewardShop(int complete) {
    if (Send("BoltoWatchVideoRewardShop", COMPLETE, complete)) {
        GameStatsManager::LogVideoReward(GameStatsManager::LogVideoRewardView::SHOP);
    }
}

// The home reward dialog reports 6 and the level-complete reward dialog 5, the other way round
// from the placement names: the reports know these placements by those numbers.
void AnalyticsManager::WatchVideoStartReward(int complete) {
    // The placement name is crossed with the one in WatchVideoLevelCompleteReward on purpose, so
    // change both or neither.
    if (Send("BoltoWatchVideoStartReward", COMPLETE, complete)) {
        GameStatsManager::LogVideoReward(GameStatsManager::LogVideoRewardView::LEVEL_COMPLETE_REWARD);
    }
}

void AnalyticsManager::WatchVideoLevelCompleteReward(int complete) {
    if (Send("BoltoWatchVideoLevelCompleteReward", COMPLETE, complete)) {
        GameStatsManager::LogVideoReward(GameStatsManager::LogVideoRewardView::HOME_REWARD);
    }
}

void AnalyticsManager::WatchVideoRewardEndGame(int complete, bool gameover) {
    if (Send("BoltoWatchVideoRewardEndGame", COMPLETE, complete)) {
        // The first service gets the same event for a win and a loss; only the placement tells
        // them apart.
        GameStatsManager::LogVideoReward(gameover ? GameStatsManager::LogVideoRewardView::GAMEOVER
                                                  : GameStatsManager::LogVideoRewardView::GAMEWIN);
    }
}
