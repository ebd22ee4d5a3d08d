#pragma once
#include <memory>

class SocialSdk;

// The social SDK in use in this run: our stand-in unless a test or a platform build sets another.
class SocialSdks {
public:
    static SocialSdk& Current();
    static void Use(std::unique_ptr<SocialSdk> sdk);
};
