#include "game/services/AdsManager.hpp"

#include <string>

#include "game/framework/AppUtils.hpp"

void AdsManager::InitAds() { AppUtils::Log("AdsManager: no SDK in this build yet"); }

void AdsManager::ApplicationPause(bool isPaused) {
    AppUtils::Log(std::string("AdsManager: application ") + (isPaused ? "paused" : "resumed"));
}
