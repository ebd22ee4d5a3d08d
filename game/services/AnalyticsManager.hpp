#pragma once
#include <atomic>

// The analytics facade the game calls: each event goes to the app-analytics SDK under its name
// with one integer parameter, then to the game-analytics counterpart. Nothing is sent until the
// app-analytics SDK has said at start-up that it can run; every call is fire-and-forget.
class AnalyticsManager {
public:
    // Set by the SDK's readiness answer, which may come on a thread of the SDK.
    std::atomic<bool> analyticsInitialized = false;

    // The current runtime's.
    static AnalyticsManager& Get();

    static void InitAnalytics();

    static void LogLevelStart(int level);
    static void LogLevelFail(int level);
    static void LogLevelComplete(int level);
    static void WatchVideoRevive(int level);
    static void WatchVideoRewardHome(int complete);
    static void WatchVideoRewardShop(int complete);
    static void WatchVideoStartReward(int complete);
    static void WatchVideoLevelCompleteReward(int complete);
    static void WatchVideoRewardEndGame(int complete, bool gameover);
};
