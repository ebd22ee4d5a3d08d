#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// String and integer values by key, kept in prefs.db (SQLite) in the data folder: one table
// prefs(key TEXT PRIMARY KEY, value) with integers stored as INTEGER and strings as TEXT. Every
// write is its own committed transaction with a synchronous journal, so a killed process leaves
// either the old or the new value.
class PreferenceStore {
public:
    // Opens (or creates) DIR/prefs.db; an empty dir keeps the values in memory only. A file that is
    // not a database or fails SQLite's quick check is logged and kept as prefs.db.damaged (with its
    // log files), and a fresh prefs.db is started; a file that cannot be opened at all is left as
    // it is and the values are kept in memory.
    explicit PreferenceStore(const std::filesystem::path& dataDir);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool IsOpen() const;
    const std::filesystem::path& file() const { return file_; }

    // A value stored as the other kind reads as missing (the default).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
};

// The class-wide store the game reads and writes. Before Open it works in memory and says so once.
class Prefs {
public:
    static void Open(const std::filesystem::path& dataDir);
    static void Close();
    static PreferenceStore& Store();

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

}  // namespace engine
