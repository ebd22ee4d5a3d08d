/*
 * Holds the three analytics SDKs of the current runtime and hands them out by reference. The
 * holder is part of the runtime's state and its initialisers fill each slot, so the getters have
 * something to return before any setter is called.
 */
#include "game/services/sdk/AnalyticsSdks.hpp"

#include "engine/core/Runtime.hpp"
#include "game/services/sdk/StandInAppAnalytics.hpp"
#include "game/services/sdk/StandInAttribution.hpp"
#include "game/services/sdk/StandInGameAnalytics.hpp"

namespace {
// The run's analytics SDKs: every run starts with fresh stand-ins, as a fresh process does.
struct RunAnalyticsSdks {
    std::unique_ptr<AppAnalyticsSdk> appAnalytics = std::make_unique<StandInAppAnalytics>();
    std::unique_ptr<GameAnalyticsSdk> gameAnalytics = std::make_unique<StandInGameAnalytics>();
    std::unique_ptr<AttributionSdk> attribution = std::make_unique<StandInAttribution>();
};
RunAnalyticsSdks& Run() { return engine::Runtime::Current().State<RunAnalyticsSdks>(); }
}  // namespace

AppAnalyticsSdk& AnalyticsSdks::AppAnalytics() { return *Run().appAnalytics; }
GameAnalyticsSdk& AnalyticsSdks::GameAnalytics() { return *Run().gameAnalytics; }
AttributionSdk& AnalyticsSdks::Attribution() { return *Run().attribution; }
// Setting an SDK destroys the one before it, so a reference taken earlier from the getter must not
// be used afterwards. The pointer must not be null, because the getter dereferences it without a
// test.
void AnalyticsSdks::UseAppAnalytics(std::unique_ptr<AppAnalyticsSdk> sdk) { Run().appAnalytics = std::move(sdk); }
void AnalyticsSdks::UseGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk) { Run().gameAnalytics = std::move(sdk); }
void AnalyticsSdks::UseAttribution(std::unique_ptr<AttributionSdk> sdk) { Run().attribution = std::move(sdk); }
