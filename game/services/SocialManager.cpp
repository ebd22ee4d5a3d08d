#include "game/services/SocialManager.hpp"

#include "game/framework/AppUtils.hpp"

void SocialManager::InitSocial() { AppUtils::Log("SocialManager: no social SDK in this build yet"); }
