#pragma once

// Facade of an SDK that this build does not carry yet: it says so in the development log.
class AdsManager {
public:
    // Set by the server's session answer when ratioShowAds is 100; never cleared during the run.
    static inline bool serverDisableAll = false;
    static void InitAds();
    // The system paused (true) or resumed (false) the application.
    static void ApplicationPause(bool isPaused);
};
