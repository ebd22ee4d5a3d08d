#include "game/services/sdk/AdSdks.hpp"

#include "engine/core/Runtime.hpp"
#include "game/services/sdk/StandInAdNetwork.hpp"
#include "game/services/sdk/StandInMediation.hpp"

namespace {
// The run's ad SDKs: every run starts with fresh stand-ins, as a fresh process does.
struct RunAdSdks {
    std::unique_ptr<AdNetworkSdk> network = std::make_unique<StandInAdNetwork>();
    std::unique_ptr<MediationSdk> mediation = std::make_unique<StandInMediation>();
};
RunAdSdks& Run() { return engine::Runtime::Current().State<RunAdSdks>(); }
}  // namespace

AdNetworkSdk& AdSdks::Network() { return *Run().network; }
MediationSdk& AdSdks::Mediation() { return *Run().mediation; }
void AdSdks::UseNetwork(std::unique_ptr<AdNetworkSdk> sdk) { Run().network = std::move(sdk); }
void AdSdks::UseMediation(std::unique_ptr<MediationSdk> sdk) { Run().mediation = std::move(sdk); }
