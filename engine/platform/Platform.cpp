/*
 * Hands web addresses to the desktop, passes quit requests to the current Runtime and answers
 * questions about the network and the run's settings. The settings are atomic flags; OpenURL
 * consults the headless one and InternetReachable the offline one. The last address is a string,
 * so a mutex guards it instead.
 */
#include "engine/platform/Platform.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

extern char** environ;

namespace engine {
namespace {
std::atomic<bool> gForceOffline{false};
std::atomic<bool> gDev{false};
std::atomic<bool> gHeadless{false};
std::mutex gUrlMutex;
std::string gLastUrl;

bool SafeScheme(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}
}  // namespace

void Platform::OpenURL(std::string_view url) {
    {
        // Recorded before any check, so LastOpenedURL also reports addresses that were refused or
        // not opened in a headless run.
        std::lock_guard lock(gUrlMutex);
        gLastUrl = std::string(url);
    }
    Log::Info("Platform: open " + std::string(url));
    if (!SafeScheme(url)) {
        Log::Warning("Platform: not opening an address of an unknown kind");
        return;
    }
    if (gHeadless) return;
    // argv wants writable, null-terminated strings, which a string_view does not give.
    std::string target(url);
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Platform: xdg-open is not available");
        return;
    }
    // Reaped at once when it has ended; a browser keeps running on its own.
    waitpid(pid, nullptr, WNOHANG);
}

std::string Platform::LastOpenedURL() {
    std::lock_guard lock(gUrlMutex);
    return gLastUrl;
}

void Platform::Quit() {
    if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

bool Platform::InternetReachable() {
    if (gForceOffline) return false;
    // Reachable when any interface other than loopback is up.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // ifa_addr is null for an interface without an address, which does not count as up here.
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
    }
    freeifaddrs(list);
    return up;
}

void Platform::SetForceOffline(bool offline) { gForceOffline = offline; }
bool Platform::IsForceOffline() { return gForceOffline; }
bool Platform::IsDevelopmentBuild() { return gDev; }
void Platform::SetDevelopmentBuild(bool dev) { gDev = dev; }
std::string Platform::AppVersion() { return BRICKLANDS_VERSION; }
void Platform::SetHeadless(bool headless) { gHeadless = headless; }
bool Platform::IsHeadless() { return gHeadless; }

}  // namespace engine
