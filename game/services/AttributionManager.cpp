/*
 * Starts the attribution SDK once its settings are known, in a fixed run of calls: identity,
 * start, conversion data, launch.
 */
#include "game/services/AttributionManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/AttributionSdk.hpp"

AttributionManager& AttributionManager::Get() { return engine::Runtime::Current().State<AttributionManager>(); }

void AttributionManager::InitAttribution() {
    const std::string& devKey = Get().devKey;
    // A key of the wrong length brings a warning but does not stop the start. The message gives
    // the length and not the key, which must stay out of logs.
    if (devKey.size() != AttributionSettings::DEV_KEY_LENGTH) {
        engine::Log::Warning("AttributionManager: the developer key has " + std::to_string(devKey.size()) +
                             " characters, expected " + std::to_string(AttributionSettings::DEV_KEY_LENGTH) +
                             " (set " + AttributionSettings::DEV_KEY_ENV + ")");
    }
    // One block covers all the steps: the first that throws skips the rest, and the game goes on.
    try {
        AttributionSdk& sdk = AnalyticsSdks::Attribution();
        sdk.SetAppId(Get().androidAppID);
        sdk.StartWithKey(devKey);
        sdk.SetConversionDataReceiver(CONVERSION_DATA_RECEIVER);
        sdk.RequestConversionData();
        sdk.TrackAppLaunch();
    } catch (const std::exception& e) {
        // C++ exceptions carry no stack trace; the message names the failing step.
        AppUtils::Log(std::string("AttributionManager: ") + e.what());
    }
}
