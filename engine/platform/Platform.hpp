#pragma once
#include <string>
#include <string_view>

namespace engine {

// What the game asks of the device: opening addresses, quitting, reachability, version and
// whether this is a development build.
class Platform {
public:
    // Opens the address in the desktop's browser (xdg-open, started without a shell) and logs it.
    // Only http, https and market addresses are opened.
    static void OpenURL(std::string_view url);
    static std::string LastOpenedURL();
    // Ends the game at the end of the current frame.
    static void Quit();

    static bool InternetReachable();
    // Settings of the run: --offline forces no reachability; --dev makes a development build.
    static void SetForceOffline(bool offline);
    static bool IsForceOffline();
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool dev);
    static std::string AppVersion();
    // Headless runs open no browser.
    static void SetHeadless(bool headless);
    static bool IsHeadless();
};

}  // namespace engine
