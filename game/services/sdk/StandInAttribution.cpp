/*
 * Records attribution calls in public fields and in the event log. A start with a key opens the
 * gate for conversion requests and app launches, which are dropped with a warning before that; the
 * app id and the receiver are accepted at any time.
 */
#include "game/services/sdk/StandInAttribution.hpp"

#include "engine/core/Log.hpp"
#include "game/services/sdk/SdkEventLog.hpp"

bool StandInAttribution::Started(const char* what) const {
    if (!started) engine::Log::Warning(std::string("Attribution (stand-in): not started, dropped: ") + what);
    return started;
}

void StandInAttribution::SetAppId(const std::string& id) {
    appId = id;
    SdkEventLog::Write(SDK_NAME, "setAppId", {{"appId", id}});
}

void StandInAttribution::StartWithKey(const std::string& devKey) {
    // An empty key leaves the flag as it was, so an earlier successful start still counts.
    if (devKey.empty()) {
        engine::Log::Warning("Attribution (stand-in): no developer key, not started");
        return;
    }
    started = true;
    SdkEventLog::Write(SDK_NAME, "start", {{"devKeyLength", static_cast<int>(devKey.size())}});
}

void StandInAttribution::SetConversionDataReceiver(const std::string& objectName) {
    conversionDataReceiver = objectName;
    SdkEventLog::Write(SDK_NAME, "setConversionDataReceiver", {{"object", objectName}});
}

void StandInAttribution::RequestConversionData() {
    if (!Started("conversion data request")) return;
    // Logs the receiver name stored last, which is an empty string if none was set.
    SdkEventLog::Write(SDK_NAME, "getConversionData", {{"object", conversionDataReceiver}});
}

void StandInAttribution::TrackAppLaunch() {
    if (!Started("app launch")) return;
    ++appLaunches;
    SdkEventLog::Write(SDK_NAME, "trackAppLaunch");
}
