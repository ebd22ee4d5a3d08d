#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::net::test {

// Stands in for the game's main-thread dispatcher: other threads post work, the test thread
// runs it while it waits for a condition.
class MainQueue {
public:
    std::function<void(std::function<void()>)> Poster();
    // Runs posted work until done() holds or the time is up; returns done().
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // The longest time one posted task took to run.
    std::chrono::milliseconds LongestTask() const { return longestTask; }
    std::thread::id Thread() const { return owner; }

private:
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::chrono::milliseconds longestTask{0};
    std::thread::id owner = std::this_thread::get_id();
};

}  // namespace engine::net::test
