/*
 * Start-up of this network leaves a log line, nothing more.
 */
#include "game/services/GoogleHandler.hpp"

#include "game/framework/AppUtils.hpp"

void GoogleHandler::SocialInit() { AppUtils::Log("SocialInit"); }
