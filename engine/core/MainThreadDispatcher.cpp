/*
 * Collects callbacks under a mutex and runs them in batches on the thread that calls Drain.
 */
#include "engine/core/MainThreadDispatcher.hpp"

#include <exception>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue frees the lock before any work runs, so work may call Enqueue
        // without deadlock.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThreadDispatcher: queued work failed: ") + e.what());
        }
    }
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
