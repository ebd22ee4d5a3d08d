#include "game/data/AppConfig.hpp"

#include "game/framework/AppUtils.hpp"

void AppConfig::InitAppConfig() { AppUtils::Log("AppConfig: the remote configuration is not part of this build yet"); }
