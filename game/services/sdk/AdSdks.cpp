#include "game/services/sdk/AdSdks.hpp"

#include "game/services/sdk/StandInAdNetwork.hpp"
#include "game/services/sdk/StandInMediation.hpp"

namespace {
std::unique_ptr<AdNetworkSdk>& NetworkSlot() {
    static std::unique_ptr<AdNetworkSdk> sdk = std::make_unique<StandInAdNetwork>();
    return sdk;
}
std::unique_ptr<MediationSdk>& MediationSlot() {
    static std::unique_ptr<MediationSdk> sdk = std::make_unique<StandInMediation>();
    return sdk;
}
}  // namespace

AdNetworkSdk& AdSdks::Network() { return *NetworkSlot(); }
MediationSdk& AdSdks::Mediation() { return *MediationSlot(); }
void AdSdks::UseNetwork(std::unique_ptr<AdNetworkSdk> sdk) { NetworkSlot() = std::move(sdk); }
void AdSdks::UseMediation(std::unique_ptr<MediationSdk> sdk) { MediationSlot() = std::move(sdk); }
