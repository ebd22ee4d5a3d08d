#include "game/services/sdk/AnalyticsSdks.hpp"

#include "game/services/sdk/StandInAppAnalytics.hpp"
#include "game/services/sdk/StandInAttribution.hpp"
#include "game/services/sdk/StandInGameAnalytics.hpp"

namespace {
std::unique_ptr<AppAnalyticsSdk>& AppAnalyticsSlot() {
    static std::unique_ptr<AppAnalyticsSdk> sdk = std::make_unique<StandInAppAnalytics>();
    return sdk;
}
std::unique_ptr<GameAnalyticsSdk>& GameAnalyticsSlot() {
    static std::unique_ptr<GameAnalyticsSdk> sdk = std::make_unique<StandInGameAnalytics>();
    return sdk;
}
std::unique_ptr<AttributionSdk>& AttributionSlot() {
    static std::unique_ptr<AttributionSdk> sdk = std::make_unique<StandInAttribution>();
    return sdk;
}
}  // namespace

AppAnalyticsSdk& AnalyticsSdks::AppAnalytics() { return *AppAnalyticsSlot(); }
GameAnalyticsSdk& AnalyticsSdks::GameAnalytics() { return *GameAnalyticsSlot(); }
AttributionSdk& AnalyticsSdks::Attribution() { return *AttributionSlot(); }
void AnalyticsSdks::UseAppAnalytics(std::unique_ptr<AppAnalyticsSdk> sdk) { AppAnalyticsSlot() = std::move(sdk); }
void AnalyticsSdks::UseGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk) { GameAnalyticsSlot() = std::move(sdk); }
void AnalyticsSdks::UseAttribution(std::unique_ptr<AttributionSdk> sdk) { AttributionSlot() = std::move(sdk); }

void AnalyticsSdks::Reset() {
    UseAppAnalytics(std::make_unique<StandInAppAnalytics>());
    UseGameAnalytics(std::make_unique<StandInGameAnalytics>());
    UseAttribution(std::make_unique<StandInAttribution>());
}
