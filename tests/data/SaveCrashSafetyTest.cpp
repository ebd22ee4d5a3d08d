#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/PreferenceStore.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

// The player's save must survive the process being killed at any moment: a phone ends a game
// whenever it likes. A child process saves the player record over and over and is killed with
// SIGKILL at a random moment; each time the store must open without an error and hold a whole
// record, the last one saved or the one being saved, never a mix.
namespace {
constexpr int DEFAULT_KILLS = 200;
constexpr int MAX_KILL_DELAY_MS = 20;
// Far larger than a real record, so one save spans many database pages and a torn write shows.
constexpr size_t RECORD_BYTES = 96 * 1024;
constexpr const char* RECORD_KEY = "pref_me";
constexpr const char* PROTECTED_KEY = "anticheat_pref_me";
constexpr const char* COUNT_KEY = "pref_save_count";

// The text of the n-th save: every byte follows from n, so any mix of two saves is caught.
std::string Record(long long n) {
    std::string text = "{\"save\":" + std::to_string(n) + ",\"coin\":" + std::to_string(n * 7) + ",\"pad\":\"";
    text.reserve(RECORD_BYTES + 2);
    constexpr const char* DIGITS = "0123456789abcdef";
    while (text.size() < RECORD_BYTES) text += DIGITS[(static_cast<size_t>(n) + text.size()) % 16];
    return text + "\"}";
}

// The protected copy the game keeps beside the plain one: here simply another text of that save.
std::string ProtectedCopy(const std::string& record) { return std::string(record.rbegin(), record.rend()); }

// Which save a stored text is, 0 for none stored, -1 for a text that is not exactly one save.
long long SaveNumber(const std::string& text, bool isProtected) {
    if (text.empty()) return 0;
    const std::string plain = isProtected ? ProtectedCopy(text) : text;
    const std::string head = "{\"save\":";
    if (plain.compare(0, head.size(), head) != 0) return -1;
    const long long n = std::atoll(plain.c_str() + head.size());
    return n > 0 && Record(n) == plain ? n : -1;
}

// Saves as the game does (plain copy, protected copy, then a counter) until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& dir) {
    engine::PreferenceStore store(dir);
    // Goes on from the last save whose protected copy was written, as the game reads that copy.
    long long n = SaveNumber(store.GetString(PROTECTED_KEY), true);
    if (n < 0) _exit(3);
    for (;;) {
        const std::string record = Record(++n);
        store.SetString(RECORD_KEY, record);
        store.SetString(PROTECTED_KEY, ProtectedCopy(record));
        store.SetInt(COUNT_KEY, static_cast<int>(n));
    }
}

int Kills() {
    const char* text = std::getenv("BRICKLANDS_CRASH_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : DEFAULT_KILLS;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}
}  // namespace

TEST(SaveCrashSafety, AKilledSaveLeavesTheOldOrTheNewRecordWhole) {
    TempDir dir;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayUs(0, MAX_KILL_DELAY_MS * 1000);
    const int kills = Kills();
    long long lastSave = 0;
    long long lastCount = 0;
    int betweenCopies = 0;  // kills that fell between the two copies of one save
    for (int round = 0; round < kills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) SaveForever(dir.path());
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself with " << WEXITSTATUS(status);

        LogCapture log;
        engine::PreferenceStore store(dir.path());
        ASSERT_TRUE(store.IsOpen());
        const long long plain = SaveNumber(store.GetString(RECORD_KEY), false);
        const long long enciphered = SaveNumber(store.GetString(PROTECTED_KEY), true);
        const long long counted = store.GetInt(COUNT_KEY);
        ASSERT_GE(plain, 0) << "torn record after kill " << round;
        ASSERT_GE(enciphered, 0) << "torn protected copy after kill " << round;
        // Each save writes the plain copy, then the protected one, then the counter, so they
        // differ by at most the one save that was cut short.
        ASSERT_TRUE(enciphered == plain || enciphered == plain - 1) << enciphered << " / " << plain;
        ASSERT_LE(counted, enciphered);
        ASSERT_GE(plain, lastSave) << "a save that had been completed was lost";
        ASSERT_GE(counted, lastCount);
        ASSERT_TRUE(log.lines().empty()) << log.lines().front();
        betweenCopies += plain != enciphered;
        lastSave = plain;
        lastCount = counted;
    }
    EXPECT_GT(lastSave, 0) << "the saving process never completed a save: the kills tested nothing";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.damaged"));
    EXPECT_EQ(IntegrityCheck(dir.path() / "prefs.db"), "ok");
    std::printf("%d kills, %lld saves completed, %d kills between the two copies of a save\n", kills, lastSave,
                betweenCopies);
}
