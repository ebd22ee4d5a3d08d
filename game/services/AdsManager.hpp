#pragma once

// Facade of an SDK that this build does not carry yet: it says so in the development log.
class AdsManager {
public:
    static void InitAds();
    // The system paused (true) or resumed (false) the application.
    static void ApplicationPause(bool isPaused);
};
