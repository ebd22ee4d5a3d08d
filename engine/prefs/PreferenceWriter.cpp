/*
 * Saves preference batches on one background thread. Queue merges changes into pending_, and Run
 * takes the whole of it, writes it through WriteBatch and, on failure, puts it back beneath
 * whatever arrived meanwhile. The mutex guards pending_, the counters and the flags, but is
 * released during disk work so that Queue never waits for a write. After construction file_ is
 * used by the writer thread alone, which is why it needs no lock.
 */
#include "engine/prefs/PreferenceWriter.hpp"

#include "engine/core/Log.hpp"

namespace engine {

PreferenceWriter::PreferenceWriter(std::unique_ptr<PreferenceFile> file, ProblemListener listener)
    : file_(std::move(file)), listener_(std::move(listener)) {
    // Started in the body, when every member Run uses has been initialised.
    thread_ = std::thread([this] { Run(); });
}

PreferenceWriter::~PreferenceWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the thread cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Expects a batch that is not empty: an empty one would raise queued_ while Run sees nothing to
// write, leaving Flush waiting. Setting retryNow_ makes a new change cut short the pause after a
// failure.
void PreferenceWriter::Queue(PreferenceBatch&& changes) {
    {
        std::lock_guard lock(mutex_);
        pending_.Merge(std::move(changes));
        ++queued_;
        retryNow_ = true;
    }
    wake_.notify_all();
}

bool PreferenceWriter::Flush() {
    std::unique_lock lock(mutex_);
    // With queued_ at 7 and a running write that took 6, its success sets written_ to 6 and the
    // wait goes on until 7 is reached.
    const unsigned long long target = queued_;
    const unsigned long long tried = attempts_;
    retryNow_ = true;
    wake_.notify_all();
    // Waits for the write that takes these changes, or for one more attempt to fail.
    done_.wait(lock, [&] { return written_ >= target || (failing_ && attempts_ > tried); });
    return written_ >= target;
}

bool PreferenceWriter::WriteBatch(const PreferenceBatch& batch, std::string& problem) {
    // No file yet (a first start): the first batch makes it whole.
    std::error_code ec;
    const std::string log = file_->path().string() + "-wal";
    if (!file_->IsOpen() && !std::filesystem::exists(file_->path(), ec) && !ec && !std::filesystem::exists(log, ec) &&
        !ec) {
        if (file_->Create(batch, problem)) return true;
        file_->Close();
        return false;
    }
    // A damaged file counts as a plain failure here; setting one aside happens only when the store
    // loads.
    if (!file_->IsOpen() && file_->OpenForWriting(problem) != PreferenceFile::Opened::OK) {
        file_->Close();
        return false;
    }
    if (file_->Write(batch, problem)) return true;
    // A connection that failed may hold a stale view (a lock, a full disk): the next try opens anew.
    file_->Close();
    return false;
}

void PreferenceWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // While writes fail, pending changes alone do not wake the thread: it takes a new change,
        // a Flush, the retry time or a stop.
        const auto ready = [&] { return stop_ || (!pending_.Empty() && (!failing_ || retryNow_)); };
        if (failing_ && !pending_.Empty()) {
            wake_.wait_until(lock, retryAt_, ready);
            if (std::chrono::steady_clock::now() >= retryAt_) retryNow_ = true;
        } else {
            wake_.wait(lock, ready);
        }
        if (pending_.Empty()) {
            if (stop_) return;
            continue;
        }
        if (failing_ && !retryNow_ && !stop_) continue;
        PreferenceBatch batch = std::move(pending_);
        // The move leaves clearAll as it was, so without this reset one DeleteAll would be
        // repeated by later batches.
        pending_ = PreferenceBatch{};
        // Read under the same lock as the batch. If queued_ is 3 here and a fourth change arrives
        // during the write, written_ becomes 3 and the fourth stays pending.
        const unsigned long long taken = queued_;
        // Noted before the write: a stop that arrives during a failing write still gets one more
        // try.
        const bool lastTry = stop_;
        retryNow_ = false;
        lock.unlock();
        std::string problem;
        const bool ok = WriteBatch(batch, problem);
        lock.lock();
        ++attempts_;
        if (ok) {
            written_ = taken;
            if (failing_) Log::Info("Preferences: saving works again");
            failing_ = false;
        } else {
            // The changes stay, under anything queued meanwhile, for the next try.
            batch.Merge(std::move(pending_));
            pending_ = std::move(batch);
            retryAt_ = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(RETRY_SECONDS));
            const bool first = !failing_;
            failing_ = true;
            if (first || lastTry) {
                Log::Error("Preferences: cannot save to " + file_->path().string() + ": " + problem +
                           (lastTry ? "; " + std::to_string(pending_.changes.size()) + " changes are lost"
                                    : "; keeping the changes to try again"));
            }
            if (first && listener_) {
                // Unlocked so that a slow listener does not block Queue, nor one that calls Queue
                // deadlock.
                lock.unlock();
                listener_(problem);
                lock.lock();
            }
        }
        done_.notify_all();
        if (lastTry && !ok) return;
    }
}

}  // namespace engine
