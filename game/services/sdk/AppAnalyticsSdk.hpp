#pragma once
#include <functional>
#include <string>
#include <string_view>

// What the game asks of an app-analytics SDK: a check of what it needs on the device, answered
// later (possibly on a thread of the SDK), named events with one integer parameter and the
// predefined login event.
class AppAnalyticsSdk {
public:
    enum class DependencyStatus {
        AVAILABLE,
        UNAVAILABLE_DISABLED,
        UNAVAILABLE_INVALID,
        UNAVAILABLE_MISSING,
        UNAVAILABLE_PERMISSION,
        UNAVAILABLE_UPDATE_REQUIRED,
        UNAVAILABLE_UPDATING,
        UNAVAILABLE_OTHER,
    };
    static std::string_view StatusName(DependencyStatus status);

    virtual ~AppAnalyticsSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName, int value) = 0;
    virtual void LogLoginEvent() = 0;
};
