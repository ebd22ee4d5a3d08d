#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceFile.hpp"

namespace engine {

class PreferenceWriter;

// String and integer values by key, kept in prefs.db (SQLite) in the data folder: one table
// prefs(key TEXT PRIMARY KEY, value) with integers stored as INTEGER and strings as TEXT. The file
// is read once when the store opens; reads come from memory and see every change at once, and the
// changes are written by a PreferenceWriter off the calling thread, each batch one committed
// transaction with a synchronous journal, so a killed process leaves the file as it was after
// some change, never a half-written value. Not thread-safe: one thread uses the store.
class PreferenceStore {
public:
    using ProblemListener = std::function<void(const std::string& problem)>;

    // Opens (or creates) DIR/prefs.db; an empty dir keeps the values in memory only. A damaged file
    // (not a database, cut off, failing SQLite's integrity check, empty beside its log) is logged
    // and kept as prefs.db.damaged (with its log files); what can still be read from it goes into
    // the fresh prefs.db. A file that cannot be written (a read-only folder) is read, and writing
    // is tried again with every change; one that cannot be read at all is left as it is and the
    // values are kept in memory. `listener` hears, from any thread, when saving fails.
    explicit PreferenceStore(const std::filesystem::path& dataDir, ProblemListener listener = nullptr);
    // Writes what is still queued.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // True when the values are backed by the file (saving may still fail for a while).
    bool IsOpen() const;
    const std::filesystem::path& file() const { return file_; }

    // A value stored as the other kind reads as missing (the default); a stored integer beyond
    // the range of int reads as the nearest int.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Waits until every change so far is in the file (held ones too); false when it cannot be
    // written now.
    bool Flush();
    // Keeps the changes back from the writer until as many ReleaseWrites, then hands them over as
    // one batch: one transaction for a chain of changes (reads see each change at once as ever).
    void HoldWrites() { ++holds_; }
    void ReleaseWrites();
    // Batches handed to the writer so far, each written as at most one transaction.
    long long batchesSent() const { return batchesSent_; }

private:
    void Change(std::string_view key, std::optional<PreferenceValue> value);
    void Send(PreferenceBatch&& changes);
    void SendHeld();
    void Load(const std::filesystem::path& dataDir);
    bool UsesWriter() const;

    std::filesystem::path file_;
    PreferenceRows values_;
    ProblemListener listener_;
    std::unique_ptr<PreferenceWriter> writer_;
    bool backed_ = false;     // values_ came from the file and changes go to it
    bool toldUnsaved_ = false;  // a store in memory for want of a file said so once
    int ownerPid_ = 0;          // a forked copy of the process leaves the writer alone
    int holds_ = 0;
    long long batchesSent_ = 0;
    PreferenceBatch held_;      // changes kept back while held
};

// The class-wide store the game reads and writes. Before Open it works in memory and says so once.
class Prefs {
public:
    static void Open(const std::filesystem::path& dataDir);
    // Writes what is queued and closes the store.
    static void Close();
    static PreferenceStore& Store();
    static bool Flush() { return Store().Flush(); }
    // Hears, from the writer's thread, that saving fails; nullptr to stop (it is not called after).
    static void SetProblemListener(PreferenceStore::ProblemListener listener);

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
};

// While one lives, the class-wide store's changes go to the file together when it ends: the
// start-up's chain of defaults, ids and tokens costs one transaction (on a first start, the two
// disk syncs of making the file) instead of one write each.
class PrefsBatch {
public:
    PrefsBatch() { Prefs::Store().HoldWrites(); }
    ~PrefsBatch() { Prefs::Store().ReleaseWrites(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
};

}  // namespace engine
