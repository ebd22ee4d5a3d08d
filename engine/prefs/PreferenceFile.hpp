#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// A stored preference: an INTEGER or a TEXT value.
using PreferenceValue = std::variant<long long, std::string>;
using PreferenceRows = std::map<std::string, PreferenceValue, std::less<>>;

// Changes not yet written: the last change of each key (nothing: deleted), after a delete of every
// key when `clearAll` is set. Written as one transaction, a batch leaves the file as it would be
// after every change up to the moment the batch was taken, never a mix.
struct PreferenceBatch {
    bool clearAll = false;
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> changes;

    bool Empty() const { return !clearAll && changes.empty(); }
    // Lays `newer` over this batch: its changes win, and its delete of everything drops these.
    void Merge(PreferenceBatch&& newer);
};

// The SQLite file prefs.db: table prefs(key TEXT PRIMARY KEY, value), WAL journal, full sync. Knows
// how to check it, read it, read what is left of a damaged one and write a batch; not thread-safe
// (one thread at a time).
class PreferenceFile {
public:
    enum class Opened { OK, DAMAGED, UNAVAILABLE };

    explicit PreferenceFile(std::filesystem::path file);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    const std::filesystem::path& path() const { return file_; }
    bool IsOpen() const { return db_ != nullptr; }

    // Opens (or creates) the file for writing and checks every page and index. DAMAGED: not a
    // database, a part cut off or a check that failed; UNAVAILABLE: it cannot be opened or written
    // (rights, a full disk, a lock held elsewhere), the file is left alone.
    Opened OpenForWriting(std::string& problem);
    // Makes the file, which must not exist yet, holding `first`, and opens it for writing: the
    // whole file is written beside it under a temporary name with no syncs of SQLite's, synced
    // once, renamed into place and the folder synced. So a first start costs two disk syncs
    // instead of SQLite's seven for making a file in a write-ahead log, and a crash on the way
    // leaves either no file or the whole one. False (no file made) with the problem.
    bool Create(const PreferenceBatch& first, std::string& problem);
    // Every row of the file opened for writing; false with the problem when a row cannot be read.
    bool ReadAll(PreferenceRows& rows, std::string& problem);
    // Writes the batch as one committed transaction; false (nothing written) with the problem.
    bool Write(const PreferenceBatch& batch, std::string& problem);
    void Close();

    // Reads a file that cannot be opened for writing (a read-only folder); false when it cannot.
    static bool ReadOnly(const std::filesystem::path& file, PreferenceRows& rows, std::string& problem);

    // What a damaged file still holds: the rows SQLite reads cleanly, and how many keys its index
    // names that could not be read.
    struct Salvage {
        PreferenceRows rows;
        int lost = 0;
    };
    static Salvage SalvageFrom(const std::filesystem::path& damaged);

    // Moves a damaged file aside with its log files (prefs.db.damaged, or .damaged.2, ... when one
    // is kept already); the new name, or empty when it could not be moved.
    static std::filesystem::path SetAside(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
