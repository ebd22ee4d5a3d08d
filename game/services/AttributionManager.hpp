#pragma once
#include <string>

#include "game/services/AttributionSettings.hpp"

// The install-attribution facade: at start-up it starts the SDK, asks for the install's
// conversion data and reports the launch. Nothing in the game reads an answer.
class AttributionManager {
public:
    // The object the conversion data is addressed to.
    static constexpr const char* CONVERSION_DATA_RECEIVER = "StartUp";

    static inline std::string devKey = AttributionSettings::DevKey();
    static inline std::string androidAppID = AttributionSettings::ANDROID_APP_ID;
    static inline std::string iosAppID = AttributionSettings::IOS_APP_ID;

    static void InitAttribution();

    // The settings again, as at process start, for tests.
    static void Reset();
};
