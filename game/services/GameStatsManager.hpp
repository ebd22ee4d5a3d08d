#pragma once

// The game-analytics facade, called by AnalyticsManager only: level progression and watched
// rewarded videos.
class GameStatsManager {
public:
    // Where a rewarded video was watched; sent as the value of the design event.
    enum class LogVideoRewardView {
        HOME = 0,
        SHOP = 1,
        REVIVE = 2,
        GAMEOVER = 3,
        GAMEWIN = 4,
        HOME_REWARD = 5,
        LEVEL_COMPLETE_REWARD = 6,
    };
    static constexpr const char* VIDEO_REWARD_EVENT = "Watch Video Reward";

    static void InitGameAnalytics();
    static void LogLevelStart(int level);
    static void LogLevelFail(int level);
    static void LogLevelComplete(int level);
    static void LogVideoReward(LogVideoRewardView view);
};
