#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/PreferenceFile.hpp"

namespace engine {

// Writes the store's changes to its file on a thread of its own, so a save never holds up a
// frame: one writer, changes in the order they were made, the last change of a key wins, and
// everything queued since the last write goes in one transaction. A write that fails (a lock held
// elsewhere, a full disk, a read-only folder) keeps its changes and is tried again with the next
// change, or after RETRY_SECONDS; nothing queued is dropped while the writer lives.
class PreferenceWriter {
public:
    static constexpr double RETRY_SECONDS = 5;
    // Told, on the writer's thread, when saving starts to fail (once until a write succeeds again).
    using ProblemListener = std::function<void(const std::string& problem)>;

    // `file` may be closed: the writer opens it for writing before its first write.
    PreferenceWriter(std::unique_ptr<PreferenceFile> file, ProblemListener listener);
    // Writes what is queued (one more try when writing fails) and stops the thread.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    void Queue(PreferenceBatch&& changes);
    // Waits until everything queued before the call is written; false when a write failed first.
    bool Flush();

private:
    void Run();
    bool WriteBatch(const PreferenceBatch& batch, std::string& problem);

    std::unique_ptr<PreferenceFile> file_;
    ProblemListener listener_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    PreferenceBatch pending_;
    unsigned long long queued_ = 0;    // changes queued, counted
    unsigned long long written_ = 0;   // of those, the ones on disk
    unsigned long long attempts_ = 0;  // writes tried
    bool failing_ = false;
    bool retryNow_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point retryAt_{};
    std::thread thread_;
};

}  // namespace engine
