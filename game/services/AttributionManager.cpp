#include "game/services/AttributionManager.hpp"

#include <string>

#include "game/framework/AppUtils.hpp"

void AttributionManager::InitAttribution() { AppUtils::Log("AttributionManager: no SDK in this build yet"); }

