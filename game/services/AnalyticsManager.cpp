#include "game/services/AnalyticsManager.hpp"

#include <string>

#include "game/framework/AppUtils.hpp"

void AnalyticsManager::InitAnalytics() { AppUtils::Log("AnalyticsManager: no SDK in this build yet"); }

