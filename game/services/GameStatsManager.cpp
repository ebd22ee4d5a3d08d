#include "game/services/GameStatsManager.hpp"

#include <string>

#include "game/framework/AppUtils.hpp"

void GameStatsManager::InitGameAnalytics() { AppUtils::Log("GameStatsManager: no SDK in this build yet"); }

