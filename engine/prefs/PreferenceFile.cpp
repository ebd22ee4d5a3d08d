#include "engine/prefs/PreferenceFile.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string_view>
#include <vector>

namespace engine {

void PreferenceBatch::Merge(PreferenceBatch&& newer) {
    if (newer.clearAll) {
        clearAll = true;
        changes.clear();
    }
    for (auto& [key, change] : newer.changes) changes.insert_or_assign(key, std::move(change));
}

namespace {
constexpr const char* TABLE = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)";
constexpr const char* KEY_INDEX = "sqlite_autoindex_prefs_1";
// How long a write waits for a lock held by another connection. Writes run off the frame loop.
constexpr int BUSY_TIMEOUT_MS = 2000;
// The file header of SQLite is 100 bytes; a shorter file that is not empty has been cut off.
constexpr std::uintmax_t HEADER_BYTES = 100;

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};

std::string Problem(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Damaging(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The row at the statement's columns (key, value) when both read cleanly as what the table holds.
bool ReadRow(sqlite3_stmt* stmt, int keyColumn, PreferenceRows& rows, const std::string* knownKey = nullptr) {
    std::string key;
    if (knownKey) {
        key = *knownKey;
    } else {
        if (sqlite3_column_type(stmt, keyColumn) != SQLITE_TEXT) return false;
        key.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, keyColumn)),
                   static_cast<size_t>(sqlite3_column_bytes(stmt, keyColumn)));
    }
    const int valueColumn = knownKey ? 0 : keyColumn + 1;
    switch (sqlite3_column_type(stmt, valueColumn)) {
        case SQLITE_INTEGER: rows.insert_or_assign(key, PreferenceValue(sqlite3_column_int64(stmt, valueColumn))); return true;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
            rows.insert_or_assign(key, PreferenceValue(std::string(text ? text : "", static_cast<size_t>(
                                                                                         sqlite3_column_bytes(stmt, valueColumn)))));
            return true;
        }
        default: return false;
    }
}

// A URI that opens the file for reading only; `immutable` also when no log files can be made.
std::string ReadOnlyUri(const std::filesystem::path& file, bool immutable) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            constexpr const char* HEX = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += HEX[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// A file that SQLite would take for a new, empty database although it held something: one cut
// shorter than its header, or an empty one beside a write-ahead log that SQLite would throw away.
bool CutShort(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    if (size > 0 && size < HEADER_BYTES) {
        problem = "the file is cut off (" + std::to_string(size) + " bytes)";
        return true;
    }
    const std::uintmax_t log = std::filesystem::file_size(file.string() + "-wal", ec);
    if (size == 0 && !ec && log > 0) {
        problem = "the file is empty beside a write-ahead log of " + std::to_string(log) + " bytes";
        return true;
    }
    return false;
}

// Syncs a file or a folder to the disk; false with the problem when it cannot.
bool SyncPath(const std::filesystem::path& path, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open " + path.string() + " to sync it";
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) problem = "cannot sync " + path.string() + " to the disk";
    return synced;
}

void RemoveWithLogs(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
}

// A file that does not even begin as a database is not handed to SQLite for writing, which would
// reset the log files beside it.
bool ForeignHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char header[16] = {};
    in.read(header, sizeof header);
    const auto read = static_cast<size_t>(in.gcount());
    return read > 0 && std::string_view(header, read) != std::string_view("SQLite format 3\0", 16).substr(0, read);
}
}  // namespace

PreferenceFile::PreferenceFile(std::filesystem::path file) : file_(std::move(file)) {}

PreferenceFile::~PreferenceFile() { Close(); }

void PreferenceFile::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PreferenceFile::Opened PreferenceFile::OpenForWriting(std::string& problem) {
    Close();
    if (ForeignHeader(file_)) {
        problem = "file is not a database";
        return Opened::DAMAGED;
    }
    if (CutShort(file_, problem)) return Opened::DAMAGED;
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = Problem(db_);
        Close();
        return Opened::UNAVAILABLE;
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    auto fail = [&](int code) {
        problem = Problem(db_);
        Close();
        return Damaging(code) ? Opened::DAMAGED : Opened::UNAVAILABLE;
    };
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", TABLE}) {
        if (const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) return fail(code);
    }
    // The whole check, indexes too: a key index out of step with the table finds the wrong rows.
    Statement check(db_, "PRAGMA integrity_check");
    if (!check) return fail(sqlite3_errcode(db_));
    if (const int code = sqlite3_step(check.stmt); code != SQLITE_ROW) return fail(code);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        problem = verdict ? verdict : "integrity check failed";
        sqlite3_finalize(check.stmt);
        check.stmt = nullptr;
        Close();
        return Opened::DAMAGED;
    }
    return Opened::OK;
}

bool PreferenceFile::Create(const PreferenceBatch& first, std::string& problem) {
    Close();
    const std::filesystem::path made = file_.string() + ".new";
    RemoveWithLogs(made);  // left by a start that stopped half way
    PreferenceFile draft(made);
    if (sqlite3_open_v2(made.c_str(), &draft.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = Problem(draft.db_);
        draft.Close();
        RemoveWithLogs(made);
        return false;
    }
    // Nothing of the draft needs keeping until it is whole: SQLite neither syncs nor keeps a log
    // file for it; the write-ahead log is set last, as the file's own mode for the game's writes.
    bool ok = true;
    for (const char* sql : {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=MEMORY", TABLE}) {
        if (ok && sqlite3_exec(draft.db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            problem = Problem(draft.db_);
            ok = false;
        }
    }
    ok = ok && draft.Write(first, problem);
    if (ok && sqlite3_exec(draft.db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem = Problem(draft.db_);
        ok = false;
    }
    draft.Close();
    ok = ok && SyncPath(made, problem);
    std::error_code ec;
    if (ok) std::filesystem::rename(made, file_, ec);
    if (ok && ec) {
        problem = "cannot move the new file into place: " + ec.message();
        ok = false;
    }
    if (!ok) {
        RemoveWithLogs(made);
        return false;
    }
    // The rename is on the disk with the folder; a failed sync leaves a whole file, said once.
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    if (!SyncPath(folder, problem)) return false;
    return OpenForWriting(problem) == Opened::OK;
}

bool PreferenceFile::ReadAll(PreferenceRows& rows, std::string& problem) {
    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select) {
        problem = Problem(db_);
        return false;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select.stmt)) == SQLITE_ROW) ReadRow(select.stmt, 0, rows);
    if (code != SQLITE_DONE) problem = Problem(db_);
    return code == SQLITE_DONE;
}

bool PreferenceFile::Write(const PreferenceBatch& batch, std::string& problem) {
    if (!db_) {
        problem = "the file is not open";
        return false;
    }
    auto fail = [&] {
        problem = Problem(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem = Problem(db_);
        return false;
    }
    if (batch.clearAll && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    Statement upsert(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) return fail();
    for (const auto& [key, change] : batch.changes) {
        Statement& s = change ? upsert : remove;
        sqlite3_reset(s.stmt);
        s.BindText(1, key);
        if (change) {
            if (const auto* n = std::get_if<long long>(&*change)) sqlite3_bind_int64(s.stmt, 2, *n);
            else s.BindText(2, std::get<std::string>(*change));
        }
        if (sqlite3_step(s.stmt) != SQLITE_DONE) return fail();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

bool PreferenceFile::ReadOnly(const std::filesystem::path& file, PreferenceRows& rows, std::string& problem) {
    std::error_code ec;
    const bool withLog = std::filesystem::exists(file.string() + "-wal", ec);
    // Without a log beside it the file holds everything, so it may be read as it lies even where
    // SQLite cannot make its shared-memory file.
    for (const bool immutable : {false, true}) {
        if (immutable && withLog) break;
        PreferenceFile reader(file);
        if (sqlite3_open_v2(ReadOnlyUri(file, immutable).c_str(), &reader.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) != SQLITE_OK) {
            problem = Problem(reader.db_);
            continue;
        }
        sqlite3_busy_timeout(reader.db_, BUSY_TIMEOUT_MS);
        PreferenceRows read;
        if (reader.ReadAll(read, problem)) {
            rows = std::move(read);
            return true;
        }
    }
    return false;
}

PreferenceFile::Salvage PreferenceFile::SalvageFrom(const std::filesystem::path& damaged) {
    Salvage salvage;
    PreferenceFile reader(damaged);
    if (sqlite3_open_v2(damaged.c_str(), &reader.db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return salvage;
    // So SQLite reads a file cut shorter than its header says, rather than refusing all of it.
    sqlite3_exec(reader.db_, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    // The row numbers the table's pages still give, then each row on its own: a row whose value
    // lies on a lost page costs only that row.
    std::vector<long long> rowids;
    bool allRowids = false;
    if (Statement scan(reader.db_, "SELECT rowid FROM prefs NOT INDEXED"); scan) {
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(scan.stmt)) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(scan.stmt, 0));
        allRowids = code == SQLITE_DONE;
    }
    Statement byRowid(reader.db_, "SELECT key, value FROM prefs WHERE rowid = ?1");
    for (const long long rowid : rowids) {
        sqlite3_reset(byRowid.stmt);
        sqlite3_bind_int64(byRowid.stmt, 1, rowid);
        const bool read = byRowid && sqlite3_step(byRowid.stmt) == SQLITE_ROW && ReadRow(byRowid.stmt, 0, salvage.rows);
        salvage.lost += !read;
    }
    if (allRowids) return salvage;
    // The table's pages are broken: the key index names the keys on them, to be looked up one by one.
    std::set<std::string> named;
    if (Statement keys(reader.db_, (std::string("SELECT key FROM prefs INDEXED BY ") + KEY_INDEX).c_str()); keys) {
        while (sqlite3_step(keys.stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(keys.stmt, 0) != SQLITE_TEXT) continue;
            named.emplace(reinterpret_cast<const char*>(sqlite3_column_text(keys.stmt, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(keys.stmt, 0)));
        }
    }
    Statement byKey(reader.db_, "SELECT value FROM prefs WHERE key = ?1");
    for (const std::string& key : named) {
        if (salvage.rows.count(key)) continue;
        bool read = false;
        if (byKey) {
            sqlite3_reset(byKey.stmt);
            byKey.BindText(1, key);
            read = sqlite3_step(byKey.stmt) == SQLITE_ROW && ReadRow(byKey.stmt, 0, salvage.rows, &key);
        }
        salvage.lost += !read;
    }
    return salvage;
}

std::filesystem::path PreferenceFile::SetAside(const std::filesystem::path& file) {
    std::filesystem::path aside = file.string() + ".damaged";
    for (int n = 2; std::filesystem::exists(aside) && n < 1000; ++n) aside = file.string() + ".damaged." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, aside.string() + suffix, ec);
    }
    return aside;
}

}  // namespace engine
