#pragma once
#include <functional>
#include <memory>

// Runs work on the main thread after a delay of unscaled time, as an SDK's own timers would;
// nothing runs once the owner's token has expired.
class SdkTimer {
public:
    static void After(double seconds, std::weak_ptr<void> owner, std::function<void()> work);
};
