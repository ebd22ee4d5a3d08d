#pragma once
#include <string>

#include "game/services/AttributionSettings.hpp"

// The install-attribution facade: at start-up it starts the SDK, asks for the install's
// conversion data and reports the launch. Nothing in the game reads an answer.
class AttributionManager {
public:
    // The object the conversion data is addressed to.
    static constexpr const char* CONVERSION_DATA_RECEIVER = "StartUp";

    // Made from the settings when a run first asks.
    std::string devKey = AttributionSettings::DevKey();
    std::string androidAppID = AttributionSettings::ANDROID_APP_ID;
    std::string iosAppID = AttributionSettings::IOS_APP_ID;

    // The current runtime's.
    static AttributionManager& Get();

    static void InitAttribution();
};
