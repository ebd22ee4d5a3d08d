#pragma once
#include <memory>

class AdNetworkSdk;
class MediationSdk;

// The ad SDKs in use in this run: our stand-ins unless a test or a platform build sets others.
class AdSdks {
public:
    static AdNetworkSdk& Network();
    static MediationSdk& Mediation();
    static void UseNetwork(std::unique_ptr<AdNetworkSdk> sdk);
    static void UseMediation(std::unique_ptr<MediationSdk> sdk);
};
