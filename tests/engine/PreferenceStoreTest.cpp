#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "engine/prefs/PreferenceStore.hpp"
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

TEST(PreferenceStore, ADamagedFileLeavesAWorkingStoreInMemory) {
    TempDir dir;
    {
        std::ofstream(dir.path() / "prefs.db") << "this is not a database at all, just some bytes......";
    }
    PreferenceStore store(dir.path());
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
}
