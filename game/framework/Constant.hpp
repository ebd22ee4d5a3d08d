#pragma once
#include <string>

// Build-wide constants; the server host and the store page are build settings.
class Constant {
public:
    static constexpr int MAX_LEVEL = 80;
    static constexpr int ADS_NETWORK = 0;
    static constexpr int ADS_MEDIATION = 1;
    static constexpr int ADS_USE_ALL = 2;
    // What a run decides once: which ad provider to use (decided at start-up by the ad facade).
    struct RunState {
        int USE_ADS = ADS_USE_ALL;
    };
    // The current runtime's.
    static RunState& Run();
    static constexpr int PLATFORM = 1;
    static const std::string SERVER_URI;
    static const std::string STORE_URL;

    struct Pref {
        static constexpr const char* TIME_INSTALL = "pref_time_install";
    };
};
