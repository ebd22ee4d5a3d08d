#include "engine/prefs/PreferenceStore.hpp"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"

namespace engine {

struct PreferenceStore::Impl {
    sqlite3* db = nullptr;

    ~Impl() { Close(); }
    void Close() {
        if (db) sqlite3_close_v2(db);  // also when a statement is still open
        db = nullptr;
    }

    bool Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            Log::Error(std::string("Preferences: ") + (error ? error : "error") + " in " + sql);
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // Runs one statement with the key (and a value) bound; returns the statement for reading.
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        ~Statement() { sqlite3_finalize(stmt); }
    };
    bool Prepare(Statement& s, const char* sql) {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) {
            Log::Error(std::string("Preferences: cannot prepare ") + sql + ": " + (db ? sqlite3_errmsg(db) : "closed"));
            return false;
        }
        return true;
    }
    static void BindText(Statement& s, int index, std::string_view text) {
        sqlite3_bind_text(s.stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Run(Statement& s) {
        if (sqlite3_step(s.stmt) != SQLITE_DONE) Log::Error(std::string("Preferences: write failed: ") + sqlite3_errmsg(db));
    }
    bool Open(const std::string& target, bool& damaged, std::string& problem);
    void OpenInMemory();
};

namespace {
// Moves a damaged file aside, with its write-ahead log and index, so that SQLite can still open
// the kept copy with everything it held: prefs.db.damaged (or .damaged.2, ... when one is kept
// already). Returns the new name, or empty when the file could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& file) {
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
}  // namespace

// Opens the database and makes sure it is one: the journal set-up, the table and a quick check
// of every page. Sets `damaged` when the file is not a database or fails the check, as opposed
// to one that cannot be opened at all (rights, a busy lock), which is left alone.
bool PreferenceStore::Impl::Open(const std::string& target, bool& damaged, std::string& problem) {
    damaged = false;
    // A file that does not even begin as a database is not handed to SQLite, which would reset
    // the log files beside it.
    if (std::ifstream in(target, std::ios::binary); in) {
        char header[16] = {};
        in.read(header, sizeof header);
        if (in.gcount() > 0 && std::string_view(header, static_cast<size_t>(in.gcount())) !=
                                   std::string_view("SQLite format 3\0", 16).substr(0, static_cast<size_t>(in.gcount()))) {
            damaged = true;
            problem = "file is not a database";
            return false;
        }
    }
    if (sqlite3_open(target.c_str(), &db) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        Close();
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    auto fail = [&](int code) {
        const int primary = code & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        problem = sqlite3_errmsg(db);
        Close();
        return false;
    };
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)"}) {
        if (int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) return fail(code);
    }
    Statement check;
    if (int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr); code != SQLITE_OK) {
        return fail(code);
    }
    const int code = sqlite3_step(check.stmt);
    if (code != SQLITE_ROW) return fail(code);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        damaged = true;
        problem = verdict ? verdict : "quick check failed";
        sqlite3_finalize(check.stmt);
        check.stmt = nullptr;
        Close();
        return false;
    }
    return true;
}

void PreferenceStore::Impl::OpenInMemory() {
    Close();
    sqlite3_open(":memory:", &db);
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir) : impl_(std::make_unique<Impl>()) {
    if (dataDir.empty()) {
        impl_->OpenInMemory();
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file_ = dataDir / "prefs.db";
    const std::string target = file_.string();
    bool damaged = false;
    std::string problem;
    if (impl_->Open(target, damaged, problem)) return;
    if (!damaged) {
        Log::Error("Preferences: cannot open " + target + ": " + problem + "; keeping them in memory");
        impl_->OpenInMemory();
        return;
    }
    // The player's values may still be recoverable from the damaged file: keep it, never write
    // over it, and go on with a fresh file so that what is played from now on is saved.
    Log::Error("Preferences: " + target + " is damaged: " + problem);
    const std::filesystem::path aside = SetAside(file_);
    if (!aside.empty() && impl_->Open(target, damaged, problem)) {
        Log::Error("Preferences: kept the damaged file as " + aside.string() + " and started fresh preferences");
        return;
    }
    if (aside.empty()) {
        Log::Error("Preferences: could not set " + target + " aside; keeping them in memory, the file is left as it is");
    } else {
        Log::Error("Preferences: kept the damaged file as " + aside.string() + " but cannot start a fresh one: " +
                   problem + "; keeping them in memory");
    }
    impl_->OpenInMemory();
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::IsOpen() const { return impl_->db != nullptr; }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    Impl::Statement s;
    if (!impl_->Prepare(s, "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'integer'")) return defaultValue;
    Impl::BindText(s, 1, key);
    return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int(s.stmt, 0) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Impl::Statement s;
    if (!impl_->Prepare(s, "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'text'")) {
        return std::string(defaultValue);
    }
    Impl::BindText(s, 1, key);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0))) : std::string();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Impl::Statement s;
    if (!impl_->Prepare(s, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")) return;
    Impl::BindText(s, 1, key);
    sqlite3_bind_int(s.stmt, 2, value);
    impl_->Run(s);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Impl::Statement s;
    if (!impl_->Prepare(s, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")) return;
    Impl::BindText(s, 1, key);
    Impl::BindText(s, 2, value);
    impl_->Run(s);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    Impl::Statement s;
    if (!impl_->Prepare(s, "SELECT 1 FROM prefs WHERE key = ?1")) return false;
    Impl::BindText(s, 1, key);
    return sqlite3_step(s.stmt) == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Impl::Statement s;
    if (!impl_->Prepare(s, "DELETE FROM prefs WHERE key = ?1")) return;
    Impl::BindText(s, 1, key);
    impl_->Run(s);
}

void PreferenceStore::DeleteAll() { impl_->Exec("DELETE FROM prefs"); }

namespace {
std::unique_ptr<PreferenceStore> gStore;
}

void Prefs::Open(const std::filesystem::path& dataDir) { gStore = std::make_unique<PreferenceStore>(dataDir); }

void Prefs::Close() { gStore.reset(); }

PreferenceStore& Prefs::Store() {
    if (!gStore) {
        Log::Warning("Preferences: no data folder opened; keeping them in memory");
        gStore = std::make_unique<PreferenceStore>(std::filesystem::path{});
    }
    return *gStore;
}

}  // namespace engine
