#include "game/data/AppConfig.hpp"

#include "game/framework/AppUtils.hpp"

std::optional<AppConfig> AppConfig::CONFIG;

void AppConfig::InitAppConfig() { AppUtils::Log("AppConfig: the remote configuration is not part of this build yet"); }

std::optional<std::string> AppConfig::GetExtData(int /*index*/) { return std::nullopt; }
