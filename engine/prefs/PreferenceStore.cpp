/*
 * Serves preferences from a map in memory and passes changes to a background writer that puts them
 * in an SQLite file. Load settles during construction whether there is a writer at all; without
 * one the store still answers reads and takes changes, but only in memory. A change updates
 * values_ first and then goes through Send, which queues it on the writer or, while a hold is on,
 * merges it into held_. Flush and the destructor hand over held changes before anything else. The
 * Prefs functions share one store, made on first use if Open has not been called.
 */
#include "engine/prefs/PreferenceStore.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "engine/core/Log.hpp"
#include "engine/prefs/PreferenceWriter.hpp"

namespace engine {

// The pid is noted before Load can start a writer thread: that thread exists only in this process,
// which UsesWriter checks later.
PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir, ProblemListener listener)
    : listener_(std::move(listener)), ownerPid_(static_cast<int>(getpid())) {
    if (!dataDir.empty()) Load(dataDir);
}

void PreferenceStore::Load(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Set before anything can fail: a non-empty path with backed_ false is how Change and Flush
    // recognise a store that has a file but cannot save to it.
    file_ = dataDir / "prefs.db";
    const std::string target = file_.string();
    auto file = std::make_unique<PreferenceFile>(file_);
    // A first start: nothing to read, and the writer makes the file with the first changes. (A log
    // left without its file goes the usual way, which looks at it.)
    const bool firstStart = !std::filesystem::exists(file_, ec) && !ec &&
                            !std::filesystem::exists(file_.string() + "-wal", ec) && !ec;
    // A first start in a writable folder ends here with an empty map. Without write access the
    // open below is left to find and log the problem.
    if (firstStart && ::access(dataDir.c_str(), W_OK) == 0) {
        backed_ = true;
        writer_ = std::make_unique<PreferenceWriter>(std::move(file), listener_);
        return;
    }
    std::string problem;
    PreferenceFile::Opened opened = file->OpenForWriting(problem);
    if (opened == PreferenceFile::Opened::DAMAGED) {
        // The player's values may still be in the damaged file: keep it, never write over it, take
        // what can still be read into a fresh file and go on, so what is played from now on is saved.
        Log::Error("Preferences: " + target + " is damaged: " + problem);
        const std::filesystem::path aside = PreferenceFile::SetAside(file_);
        if (aside.empty()) {
            Log::Error("Preferences: could not set " + target + " aside; keeping them in memory, the file is left as it is");
            return;
        }
        // The rows come from the moved file; its old path is now free, so the open that follows
        // makes a new database there.
        PreferenceFile::Salvage salvage = PreferenceFile::SalvageFrom(aside);
        opened = file->OpenForWriting(problem);
        if (opened != PreferenceFile::Opened::OK) {
            Log::Error("Preferences: kept the damaged file as " + aside.string() + " but cannot start a fresh one: " +
                       problem + "; keeping them in memory");
            values_ = std::move(salvage.rows);
            return;
        }
        PreferenceBatch saved;
        for (const auto& [key, value] : salvage.rows) saved.changes.emplace(key, value);
        if (!file->Write(saved, problem)) Log::Error("Preferences: cannot save what was read from the damaged file: " + problem);
        Log::Error("Preferences: kept the damaged file as " + aside.string() + " and started fresh preferences with " +
                   std::to_string(salvage.rows.size()) + " keys read from it; " + std::to_string(salvage.lost) +
                   " keys lost");
        values_ = std::move(salvage.rows);
    } else if (opened == PreferenceFile::Opened::OK) {
        // A failed read does not stop saving. Batches carry changed keys, not the whole map, so a
        // row that was not read stays in the file until its key is changed or everything is
        // deleted.
        if (!file->ReadAll(values_, problem)) Log::Error("Preferences: cannot read all of " + target + ": " + problem);
    } else if (!std::filesystem::exists(file_, ec) || PreferenceFile::ReadOnly(file_, values_, problem)) {
        // A folder that cannot be written now (read-only, full): the writer tries again with every change.
        Log::Error("Preferences: cannot write " + target + " (" + problem + "); read what it holds, saving will be tried again");
    } else {
        Log::Error("Preferences: cannot open " + target + ": " + problem + "; keeping them in memory");
        return;
    }
    // Reached with the file open, or still closed after a failed open; in the second case the
    // writer opens it before its first write.
    backed_ = true;
    writer_ = std::make_unique<PreferenceWriter>(std::move(file), listener_);
}

PreferenceStore::~PreferenceStore() {
    SendHeld();
    // A forked copy of the process has no writer thread, only the parent's memory of one.
    if (writer_ && !UsesWriter()) static_cast<void>(writer_.release());
}

bool PreferenceStore::UsesWriter() const { return writer_ && static_cast<int>(getpid()) == ownerPid_; }

bool PreferenceStore::IsOpen() const { return backed_; }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    const long long* n = it == values_.end() ? nullptr : std::get_if<long long>(&it->second);
    if (!n) return defaultValue;
    // Clamped before the cast, so a stored 3000000000 reads as 2147483647 instead of wrapping to a
    // negative number.
    return static_cast<int>(std::clamp<long long>(*n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    const std::string* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::SetInt(std::string_view key, int value) { Change(key, PreferenceValue(static_cast<long long>(value))); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Change(key, PreferenceValue(std::string(value)));
}

void PreferenceStore::DeleteKey(std::string_view key) { Change(key, std::nullopt); }

void PreferenceStore::Change(std::string_view key, std::optional<PreferenceValue> value) {
    if (value) {
        // Copied, not moved: the same value is moved into the batch below.
        values_.insert_or_assign(std::string(key), *value);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    if (UsesWriter()) {
        PreferenceBatch change;
        change.changes.emplace(std::string(key), std::move(value));
        Send(std::move(change));
    } else if (!file_.empty() && !backed_ && !toldUnsaved_) {
        // Told at the first change rather than while loading, on the calling thread, and once per
        // store.
        toldUnsaved_ = true;
        if (listener_) listener_("the preferences cannot be saved to " + file_.string());
    }
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    if (!UsesWriter()) return;
    PreferenceBatch everything;
    everything.clearAll = true;
    Send(std::move(everything));
}

// Callers check UsesWriter first, as writer_ is used here without a test. Under a hold, setting a
// key to 1 and then 2 leaves one entry, 2, in held_.
void PreferenceStore::Send(PreferenceBatch&& changes) {
    if (holds_ > 0) {
        held_.Merge(std::move(changes));
        return;
    }
    writer_->Queue(std::move(changes));
    ++batchesSent_;
}

void PreferenceStore::SendHeld() {
    if (held_.Empty() || !UsesWriter()) return;
    writer_->Queue(std::move(held_));
    // Moving a batch does not reset its clearAll flag. Without a fresh one, a held DeleteAll could
    // be sent again with the next held changes and wipe the table.
    held_ = PreferenceBatch{};
    ++batchesSent_;
}

void PreferenceStore::ReleaseWrites() {
    // Holds nest: with two open, the first release only lowers the count to 1 and the second
    // sends. A release without a hold is ignored, as happens when a PrefsBatch outlives an Open
    // and ends on the new store.
    if (holds_ == 0 || --holds_ > 0) return;
    SendHeld();
}

bool PreferenceStore::Flush() {
    // Without a usable writer, only a store made with no folder counts as flushed; one whose file
    // could not be used, or a forked copy of a backed one, reports false.
    if (!UsesWriter()) return !backed_ && file_.empty();
    SendHeld();
    return writer_->Flush();
}

namespace {
std::unique_ptr<PreferenceStore> gStore;
std::mutex gListenerMutex;
PreferenceStore::ProblemListener gListener;

void TellProblem(const std::string& problem) {
    // The lock is held during the call, so SetProblemListener returns only once a running call has
    // ended. A listener must therefore not call SetProblemListener itself.
    std::lock_guard lock(gListenerMutex);
    if (gListener) gListener(problem);
}
}  // namespace

void Prefs::Open(const std::filesystem::path& dataDir) {
    gStore.reset();  // the old store writes out before the new one reads
    gStore = std::make_unique<PreferenceStore>(dataDir, &TellProblem);
}

void Prefs::Close() { gStore.reset(); }

void Prefs::SetProblemListener(PreferenceStore::ProblemListener listener) {
    std::lock_guard lock(gListenerMutex);
    gListener = std::move(listener);
}

PreferenceStore& Prefs::Store() {
    // Also true after Close, so a late access gets a new empty store. References from an earlier
    // call do not survive Open or Close.
    if (!gStore) {
        Log::Warning("Preferences: no data folder opened; keeping them in memory");
        gStore = std::make_unique<PreferenceStore>(std::filesystem::path{});
    }
    return *gStore;
}

}  // namespace engine
