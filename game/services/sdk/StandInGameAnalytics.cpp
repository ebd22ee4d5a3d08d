/*
 * Lets events through to the event log only after initialisation. Ready both gives the answer and
 * logs the warning, so the two event methods just return when it is false.
 */
#include "game/services/sdk/StandInGameAnalytics.hpp"

#include "engine/core/Log.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/sdk/SdkEventLog.hpp"

void StandInGameAnalytics::Initialize() {
    initialized = true;
    AppUtils::Log("Game analytics (stand-in): initialised");
}

bool StandInGameAnalytics::Ready(const std::string& event) const {
    if (!initialized) engine::Log::Warning("Game analytics (stand-in): not initialised, event dropped: " + event);
    return initialized;
}

void StandInGameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (!Ready(progression)) return;
    // StatusName returns a string_view, which does not convert to std::string implicitly, so the
    // copy is spelled out for the parameter's variant.
    SdkEventLog::Write(SDK_NAME, progression, {{"type", std::string("progression")}, {"status", std::string(StatusName(status))}});
}

void StandInGameAnalytics::AddDesignEvent(const std::string& eventId, double value) {
    if (!Ready(eventId)) return;
    SdkEventLog::Write(SDK_NAME, eventId, {{"type", std::string("design")}, {"value", value}});
}
