#pragma once
#include <memory>

#include "game/services/sdk/AppAnalyticsSdk.hpp"

// Our own app-analytics SDK for machines without the real one: the dependency check answers on
// the main thread after a moment with the set status; events go to the SdkEventLog.
class StandInAppAnalytics : public AppAnalyticsSdk {
public:
    static constexpr const char* SDK_NAME = "app-analytics";
    static constexpr const char* LOGIN_EVENT = "login";

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int value) override;
    void LogLoginEvent() override;

    // What the check answers and when; tests set these to force each path.
    DependencyStatus dependencyStatus = DependencyStatus::AVAILABLE;
    double answerSeconds = 0.5;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
