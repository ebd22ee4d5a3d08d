/*
 * Passes tasks from any thread to the one that calls RunUntil, in the order they were posted. The
 * mutex guards the task list, and the condition variable wakes the waiting thread.
 */
#include "tests/net/MainQueue.hpp"

#include <algorithm>

namespace engine::net::test {
namespace {
constexpr auto POLL = std::chrono::milliseconds(5);
}  // namespace

std::function<void(std::function<void()>)> MainQueue::Poster() {
    // The poster keeps a plain pointer to the queue, which must outlive it.
    return [this](std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    };
}

bool MainQueue::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        std::function<void()> task;
        {
            // Conditions may also change on other threads, so look again every few milliseconds.
            std::unique_lock lock(mutex);
            const auto until = std::min(deadline, Clock::now() + POLL);
            if (!wake.wait_until(lock, until, [this] { return !tasks.empty(); })) {
                // One last look, since another thread may have met the condition during the wait.
                if (Clock::now() >= deadline) return done();
                continue;
            }
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        const auto start = Clock::now();
        // Runs without the lock, so a task can post further tasks without a deadlock.
        task();
        longestTask = std::max(longestTask, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
    }
    return true;
}

}  // namespace engine::net::test
