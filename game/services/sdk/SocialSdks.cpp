#include "game/services/sdk/SocialSdks.hpp"

#include "engine/core/Runtime.hpp"
#include "game/services/sdk/StandInSocial.hpp"

namespace {
// The run's social SDK: every run starts with a fresh stand-in, as a fresh process does.
struct RunSocialSdk {
    std::unique_ptr<SocialSdk> sdk = std::make_unique<StandInSocial>();
};
}  // namespace

SocialSdk& SocialSdks::Current() { return *engine::Runtime::Current().State<RunSocialSdk>().sdk; }
void SocialSdks::Use(std::unique_ptr<SocialSdk> sdk) { engine::Runtime::Current().State<RunSocialSdk>().sdk = std::move(sdk); }
