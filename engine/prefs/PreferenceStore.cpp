#include "engine/prefs/PreferenceStore.hpp"

#include <sqlite3.h>

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace engine {

struct PreferenceStore::Impl {
    sqlite3* db = nullptr;

    ~Impl() {
        if (db) sqlite3_close(db);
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
};

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir) : impl_(std::make_unique<Impl>()) {
    std::string target = ":memory:";
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        file_ = dataDir / "prefs.db";
        target = file_.string();
    }
    if (sqlite3_open(target.c_str(), &impl_->db) != SQLITE_OK) {
        Log::Error("Preferences: cannot open " + target + ": " + sqlite3_errmsg(impl_->db) + "; keeping them in memory");
        sqlite3_close(impl_->db);
        impl_->db = nullptr;
        sqlite3_open(":memory:", &impl_->db);
    }
    sqlite3_busy_timeout(impl_->db, 2000);
    impl_->Exec("PRAGMA journal_mode=WAL");
    impl_->Exec("PRAGMA synchronous=FULL");
    if (!impl_->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)")) {
        // A damaged file: keep the game going on a fresh in-memory store, leave the file untouched.
        Log::Error("Preferences: " + target + " is not usable; keeping them in memory");
        sqlite3_close(impl_->db);
        impl_->db = nullptr;
        sqlite3_open(":memory:", &impl_->db);
        impl_->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
    }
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

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bricklands";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/bricklands";
    }
    return std::filesystem::current_path() / "bricklands-data";
}

}  // namespace engine
