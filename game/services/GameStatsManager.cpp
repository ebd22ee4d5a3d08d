/*
 * Passes level progression and watched rewarded videos on to the game-analytics SDK. Nothing is
 * stored here: each call becomes one SDK call, and the levels differ only in the progression name,
 * so level 12 is reported as "Level12" at its start, failure and completion.
 */
#include "game/services/GameStatsManager.hpp"

#include <string>

#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/GameAnalyticsSdk.hpp"

namespace {
// The progression name of a level: "Level" and its number, no space.
std::string Progression(int level) { return "Level" + std::to_string(level); }
}  // namespace

void GameStatsManager::InitGameAnalytics() { AnalyticsSdks::GameAnalytics().Initialize(); }

void GameStatsManager::LogLevelStart(int level) {
    AnalyticsSdks::GameAnalytics().AddProgressionEvent(GameAnalyticsSdk::ProgressionStatus::START, Progression(level));
}

void GameStatsManager::LogLevelFail(int level) {
    AnalyticsSdks::GameAnalytics().AddProgressionEvent(GameAnalyticsSdk::ProgressionStatus::FAIL, Progression(level));
}

void GameStatsManager::LogLevelComplete(int level) {
    AnalyticsSdks::GameAnalytics().AddProgressionEvent(GameAnalyticsSdk::ProgressionStatus::COMPLETE,
                                                       Progression(level));
}

// The place travels as the number of the enum, so REVIVE is sent as 2.0; renumbering the enum
// would change the meaning of the reported values.
void GameStatsManager::LogVideoReward(LogVideoRewardView view) {
    AnalyticsSdks::GameAnalytics().AddDesignEvent(VIDEO_REWARD_EVENT, static_cast<double>(view));
}
