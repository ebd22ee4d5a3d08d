#include "game/services/sdk/SocialSdks.hpp"

#include "game/services/sdk/StandInSocial.hpp"

namespace {
std::unique_ptr<SocialSdk>& Slot() {
    static std::unique_ptr<SocialSdk> sdk = std::make_unique<StandInSocial>();
    return sdk;
}
}  // namespace

SocialSdk& SocialSdks::Current() { return *Slot(); }
void SocialSdks::Use(std::unique_ptr<SocialSdk> sdk) { Slot() = std::move(sdk); }
void SocialSdks::Reset() { Use(std::make_unique<StandInSocial>()); }
