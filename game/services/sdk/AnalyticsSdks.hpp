#pragma once
#include <memory>

class AppAnalyticsSdk;
class GameAnalyticsSdk;
class AttributionSdk;

// The analytics and attribution SDKs in use in this run: our stand-ins unless a test or a platform build sets others.
class AnalyticsSdks {
public:
    static AppAnalyticsSdk& AppAnalytics();
    static GameAnalyticsSdk& GameAnalytics();
    static AttributionSdk& Attribution();
    static void UseAppAnalytics(std::unique_ptr<AppAnalyticsSdk> sdk);
    static void UseGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk);
    static void UseAttribution(std::unique_ptr<AttributionSdk> sdk);
};
