/*
 * Answers the dependency check from a timer and writes events straight to the event log, whether
 * or not a check was made.
 */
#include "game/services/sdk/StandInAppAnalytics.hpp"

#include "game/services/sdk/SdkEventLog.hpp"
#include "game/services/sdk/SdkTimer.hpp"

void StandInAppAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) {
    // The status is copied now, so changing it while an answer is pending affects only later
    // checks.
    SdkTimer::After(answerSeconds, alive_, [answer = std::move(answer), status = dependencyStatus] {
        if (answer) answer(status);
    });
}

void StandInAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int value) {
    SdkEventLog::Write(SDK_NAME, name, {{parameterName, value}});
}

void StandInAppAnalytics::LogLoginEvent() { SdkEventLog::Write(SDK_NAME, LOGIN_EVENT); }
