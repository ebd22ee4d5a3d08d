#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

using namespace engine;

TEST(PreferenceStore, KeepsIntsAndStringsAcrossReopening) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        EXPECT_EQ(store.GetInt("pref_missing", 7), 7);
        EXPECT_EQ(store.GetString("pref_missing", "none"), "none");
        store.SetInt("pref_last_level_unlock", 12);
        store.SetString("pref_user", "{\"a\":1}");
        store.SetInt("pref_last_level_unlock", 13);
        store.SetString("it's", "quote'd");
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("pref_last_level_unlock"), 13);
    EXPECT_EQ(again.GetString("pref_user"), "{\"a\":1}");
    EXPECT_EQ(again.GetString("it's"), "quote'd");
    EXPECT_EQ(again.GetString("pref_last_level_unlock", "d"), "d") << "an int does not read as a string";
    EXPECT_TRUE(again.HasKey("pref_user"));
    again.DeleteKey("pref_user");
    EXPECT_FALSE(again.HasKey("pref_user"));
}

TEST(PreferenceStore, StoresIntegersAsIntegerAndStringsAsText) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        store.SetInt("n", 5);
        store.SetString("s", "5");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM prefs ORDER BY key", -1, &stmt, nullptr);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"n:integer", "s:text"}));
}

namespace {
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(PreferenceStore, ADamagedFileIsKeptAsideAndFreshPreferencesAreSaved) {
    TempDir dir;
    const std::string garbage = "this is not a database at all, just some bytes......";
    std::ofstream(dir.path() / "prefs.db", std::ios::binary) << garbage;
    std::ofstream(dir.path() / "prefs.db-wal", std::ios::binary) << "its log";
    {
        LogCapture log;
        PreferenceStore store(dir.path());
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_TRUE(log.Contains("kept the damaged file as " + (dir.path() / "prefs.db.damaged").string()));
        store.SetInt("k", 1);
    }
    EXPECT_EQ(ReadAll(dir.path() / "prefs.db.damaged"), garbage) << "the player's file is never written over";
    EXPECT_EQ(ReadAll(dir.path() / "prefs.db.damaged-wal"), "its log") << "its log goes with it";
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("k"), 1) << "what is played after the damage is saved";
}

TEST(PreferenceStore, ADamagedPageCostsOnlyItsRowsAndAnEarlierKeptFileStays) {
    TempDir dir;
    const auto value = [](int i) { return std::string(400, static_cast<char>('a' + i % 26)); };
    {
        PreferenceStore store(dir.path());
        for (int i = 0; i < 100; ++i) store.SetString("pref_" + std::to_string(i), value(i));
    }
    std::ofstream(dir.path() / "prefs.db.damaged") << "kept from before";
    {
        // Scribble over a page in the middle of the table (SQLite's pages are 4096 bytes here).
        std::fstream file(dir.path() / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096 * 5);
        const std::string scribble(4096, '\x5a');
        file.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
    }
    {
        LogCapture log;
        PreferenceStore store(dir.path());
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_EQ(ReadAll(dir.path() / "prefs.db.damaged"), "kept from before");
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.db.damaged.2"));
        store.SetInt("k", 2);
        EXPECT_EQ(store.GetInt("k"), 2);
    }
    PreferenceStore again(dir.path());
    int kept = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string key = "pref_" + std::to_string(i);
        if (!again.HasKey(key)) continue;
        ++kept;
        EXPECT_EQ(again.GetString(key), value(i)) << key;
    }
    // One page holds nine of these rows.
    EXPECT_GE(kept, 90) << "the rows on the other pages are kept in the fresh file";
    EXPECT_LT(kept, 100);
    EXPECT_EQ(again.GetInt("k"), 2);
}

namespace {
void Resize(const std::filesystem::path& file, std::uintmax_t bytes) { std::filesystem::resize_file(file, bytes); }

// Swaps one byte of the first `from` in the file for `to`, where the key index keeps its copy.
void ChangeIndexedKey(const std::filesystem::path& file, const std::string& from, char to) {
    std::string bytes = ReadAll(file);
    const size_t at = bytes.rfind(from);  // the index page comes after the table's
    ASSERT_NE(at, std::string::npos);
    bytes[at + from.size() - 1] = to;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

// Every way a file can be damaged that SQLite alone would not refuse, or would take for a fresh
// start: each is set aside whole, and the player's values that can still be read are kept.
TEST(PreferenceStore, DamageIsSetAsideAndWhatCanBeReadIsKept) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& dir)> damage;
        bool coinKept;
    };
    const std::vector<Case> cases = {
        {"cut to 12000 bytes", [](const std::filesystem::path& dir) { Resize(dir / "prefs.db", 12000); }, true},
        {"1 byte", [](const std::filesystem::path& dir) { Resize(dir / "prefs.db", 1); }, false},
        {"0 bytes beside its log",
         [](const std::filesystem::path& dir) {
             std::filesystem::copy_file(dir / "prefs.db", dir / "prefs.db-wal");
             Resize(dir / "prefs.db", 0);
         },
         false},
        {"an index out of step with its table",
         [](const std::filesystem::path& dir) { ChangeIndexedKey(dir / "prefs.db", "pref_last_level_play", 'x'); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            PreferenceStore store(dir.path());
            store.SetString("pref_me", "{\"coin\":17}");
            store.SetInt("pref_last_level_unlock", 5);
            store.SetInt("pref_last_level_play", 4);
            // A large value on pages of its own after the record's.
            store.SetString("pref_app_config", std::string(20000, 'c'));
        }
        ASSERT_FALSE(std::filesystem::exists(dir.path() / "prefs.db-wal")) << "closing writes the log back";
        const std::string before = ReadAll(dir.path() / "prefs.db");
        c.damage(dir.path());
        const std::string damaged = ReadAll(dir.path() / "prefs.db");
        LogCapture log;
        {
            PreferenceStore store(dir.path());
            EXPECT_TRUE(log.Contains("is damaged")) << before.size();
            EXPECT_TRUE(log.Contains("keys lost"));
            EXPECT_EQ(ReadAll(dir.path() / "prefs.db.damaged"), damaged) << "kept as it was";
            EXPECT_EQ(store.HasKey("pref_me"), c.coinKept);
            if (c.coinKept) {
                EXPECT_EQ(store.GetString("pref_me"), "{\"coin\":17}");
                EXPECT_EQ(store.GetInt("pref_last_level_unlock"), 5);
            }
        }
        PreferenceStore again(dir.path());
        EXPECT_EQ(again.GetString("pref_me"), c.coinKept ? "{\"coin\":17}" : "") << "kept in the fresh file";
    }
}

TEST(PreferenceStore, AFileThatCannotBeOpenedIsLeftAloneAndValuesStayInMemory) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "prefs.db");  // in the way, not damaged data
    LogCapture log;
    PreferenceStore store(dir.path());
    EXPECT_TRUE(log.Contains("cannot open"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.damaged"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "prefs.db"));
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k"), 3);
}

namespace {
// Runs `check` in a child process (for rights or limits that hold for a whole process) and gives
// its exit code: 0 when every step held, else the number of the step that failed.
int InChild(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
}  // namespace

// Another program holding the file locked: the save neither waits for the lock nor is dropped,
// and reaches the file once the lock is gone.
TEST(PreferenceStore, ASaveWhileTheFileIsLockedElsewhereIsWrittenOnceTheLockIsGone) {
    TempDir dir;
    PreferenceStore store(dir.path());
    store.SetInt("pref_coin", 17);
    ASSERT_TRUE(store.Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("pref_coin", 34);
    EXPECT_EQ(store.GetInt("pref_coin"), 34) << "reads see the save at once";
    EXPECT_FALSE(store.Flush()) << "the lock holds the write back";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush());
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("pref_coin"), 34);
}

// A folder the game may read but not write: the player's values show, saving says once that it
// fails and is tried again with each save.
TEST(PreferenceStore, AReadOnlyFolderIsReadAndSavingIsToldOnceAndTriedAgain) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        store.SetInt("pref_last_level_unlock", 7);
        store.SetString("pref_me", "{\"coin\":34}");
    }
    const int failed = InChild([&] {
        // Rights as an ordinary user, who may not write the folder or the file.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 1;
        int told = 0;
        PreferenceStore store(dir.path(), [&](const std::string&) { ++told; });
        if (store.GetInt("pref_last_level_unlock") != 7 || store.GetString("pref_me") != "{\"coin\":34}") return 2;
        store.SetInt("pref_last_level_play", 3);
        if (store.Flush()) return 3;
        store.SetInt("pref_last_level_play", 4);
        if (store.Flush()) return 4;
        if (told != 1) return 5;
        return store.GetInt("pref_last_level_play") == 4 ? 0 : 6;
    });
    EXPECT_EQ(failed, 0);
}

// A full disk (here: a limit on file sizes): the save that did not fit is kept and written with a
// later save once there is room.
TEST(PreferenceStore, ASaveThatFailedForAFullDiskIsWrittenLater) {
    TempDir dir;
    const int failed = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        PreferenceStore store(dir.path());
        store.SetInt("pref_coin", 1);
        if (!store.Flush()) return 1;
        rlimit limit{64 * 1024, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        store.SetString("pref_me", std::string(256 * 1024, 'm'));
        if (store.Flush()) return 3;
        limit.rlim_cur = RLIM_INFINITY;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
        store.SetInt("pref_coin", 2);
        return store.Flush() ? 0 : 5;
    });
    ASSERT_EQ(failed, 0);
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetString("pref_me").size(), 256u * 1024);
    EXPECT_EQ(again.GetInt("pref_coin"), 2);
}

namespace {
std::string JournalMode(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return mode;
}
}  // namespace

// A first start: no file until something is saved; the changes held together (the start-up's
// chain) go to the writer as one batch, which makes the file whole, in its write-ahead mode, in
// place of a half-made one a stopped start left; later saves go on in the same file.
TEST(PreferenceStore, AFirstStartMakesTheFileWholeFromTheChangesHeldTogether) {
    TempDir dir;
    std::ofstream(dir.path() / "prefs.db.new", std::ios::binary) << "a start stopped half way";
    {
        PreferenceStore store(dir.path());
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db")) << "nothing saved yet";
        store.HoldWrites();
        store.HoldWrites();  // holds nest
        store.SetInt("pref_time_install", 1700000000);
        store.SetString("pref_device_id", "d-1");
        store.SetInt("pref_coin", 5);
        store.DeleteKey("pref_coin");
        store.ReleaseWrites();
        EXPECT_EQ(store.batchesSent(), 0) << "still held by the outer hold";
        EXPECT_EQ(store.GetString("pref_device_id"), "d-1") << "reads see held changes at once";
        store.ReleaseWrites();
        EXPECT_EQ(store.batchesSent(), 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.db"));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.new"));
        EXPECT_EQ(JournalMode(dir.path() / "prefs.db"), "wal");
        store.SetInt("pref_last_level_play", 2);
        // Flush also writes what is held.
        store.HoldWrites();
        store.SetString("pref_user", "{}");
        EXPECT_TRUE(store.Flush());
        store.ReleaseWrites();
        EXPECT_EQ(store.batchesSent(), 3);
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("pref_time_install"), 1700000000);
    EXPECT_EQ(again.GetString("pref_device_id"), "d-1");
    EXPECT_FALSE(again.HasKey("pref_coin"));
    EXPECT_EQ(again.GetInt("pref_last_level_play"), 2);
    EXPECT_EQ(again.GetString("pref_user"), "{}");
}
