#pragma once
#include "game/services/sdk/GameAnalyticsSdk.hpp"

// Our own game-analytics SDK for machines without the real one: events go to the SdkEventLog
// once it is initialised; earlier ones are dropped with a warning, as the real service drops them.
class StandInGameAnalytics : public GameAnalyticsSdk {
public:
    static constexpr const char* SDK_NAME = "game-analytics";

    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void AddDesignEvent(const std::string& eventId, double value) override;

    bool initialized = false;

private:
    bool Ready(const std::string& event) const;
};
