#include "game/services/AttributionManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/AttributionSdk.hpp"

void AttributionManager::InitAttribution() {
    if (devKey.size() != AttributionSettings::DEV_KEY_LENGTH) {
        engine::Log::Warning("AttributionManager: the developer key has " + std::to_string(devKey.size()) +
                             " characters, expected " + std::to_string(AttributionSettings::DEV_KEY_LENGTH) +
                             " (set " + AttributionSettings::DEV_KEY_ENV + ")");
    }
    try {
        AttributionSdk& sdk = AnalyticsSdks::Attribution();
        sdk.SetAppId(androidAppID);
        sdk.StartWithKey(devKey);
        sdk.SetConversionDataReceiver(CONVERSION_DATA_RECEIVER);
        sdk.RequestConversionData();
        sdk.TrackAppLaunch();
    } catch (const std::exception& e) {
        // C++ exceptions carry no stack trace; the message names the failing step.
        AppUtils::Log(std::string("AttributionManager: ") + e.what());
    }
}

void AttributionManager::Reset() {
    devKey = AttributionSettings::DevKey();
    androidAppID = AttributionSettings::ANDROID_APP_ID;
    iosAppID = AttributionSettings::IOS_APP_ID;
}
