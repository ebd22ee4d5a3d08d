#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads (network, SDK stand-ins) to the main thread. Enqueue may be called
// from any thread; the frame loop runs the queued work, in order, at the start of each frame.
class MainThreadDispatcher {
public:
    void Enqueue(std::function<void()> work);
    // Runs everything queued so far; work queued while draining waits for the next drain.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
