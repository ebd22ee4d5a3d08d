/*
 * Exercises the progress kept in the preferences: last unlocked and last played level, stars, high
 * scores and their total. The tests store values through the setters or by writing the raw keys,
 * then read them back through the getters, which outside a development build bound levels to 1 to
 * 80 and stars to 0 to 3. The development flag is set through a static call, so the test that
 * raises it also clears it.
 */
#include <gtest/gtest.h>

#include "game/data/GameManager.hpp"
#include "support/GameFixture.hpp"

class GameManagerTest : public GameFixture {};

TEST_F(GameManagerTest, ProgressDefaultsAndOnlyGrows) {
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 1);
    EXPECT_EQ(GameManager::GetLastLevelPlay(), 1);
    EXPECT_EQ(GameManager::GetNumStar(4), 0);
    EXPECT_EQ(GameManager::GetTotalScore(), 0);

    GameManager::SetLastLevelUnlock(9);
    // Finishing level 5 would open level 6, which is below the stored 9, so nothing changes;
    // finishing level 9 opens 10.
    GameManager::UnlockNextLevel(5);
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 9);
    GameManager::UnlockNextLevel(9);
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 10);

    GameManager::UpdateNumStar(4, 3);
    GameManager::UpdateNumStar(4, 2);
    EXPECT_EQ(GameManager::GetNumStar(4), 3);

    engine::Prefs::SetInt("pref_highscore_level_3", 500);
    EXPECT_EQ(GameManager::UpdateScore(3, 500), 500);
    EXPECT_EQ(GameManager::UpdateScore(3, 400), 500);
    EXPECT_EQ(GameManager::GetHighScore(3), 500);
    engine::Prefs::SetInt("pref_highscore_level_3", 400);
    EXPECT_EQ(GameManager::UpdateScore(3, 500), 500);
    EXPECT_EQ(GameManager::GetHighScore(3), 500);

    // Level 10 is the last one unlocked, so the total is 500 from level 3 plus 50 from level 10.
    GameManager::UpdateScore(10, 50);
    GameManager::UpdateScore(11, 70);  // beyond the last unlocked level: not counted
    EXPECT_EQ(GameManager::GetTotalScore(), 550);
}

TEST_F(GameManagerTest, LastLevel) {
    EXPECT_EQ(GameManager::GetNextLevel(80), 80);
    EXPECT_EQ(GameManager::GetNextLevel(79), 80);
    GameManager::SetLastLevelUnlock(80);
    GameManager::UnlockNextLevel(80);
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 80);
}

TEST_F(GameManagerTest, DevelopmentBuildOpensEveryLevel) {
    engine::Platform::SetDevelopmentBuild(true);
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 1000);
    // Nothing is stored yet, so the real value is 1 and finishing level 3 stores 4. Compared with
    // the 1000 reported just above, 4 would look like no progress and would not be stored.
    GameManager::UnlockNextLevel(3);
    engine::Platform::SetDevelopmentBuild(false);
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 4) << "the stored value is compared, not the dev value";
}

// An edited or damaged store may hold any number: the progress reads as what the game has.
TEST_F(GameManagerTest, AbsurdStoredProgressReadsAsWhatTheGameHas) {
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer: the lambdas below capture nothing, so they convert to it and
        // getters that need a level fit beside those that don't.
        int (*read)();
        int expected;
    };
    const Case cases[] = {
        {"pref_last_level_unlock", 2147483647, &GameManager::GetLastLevelUnlock, 80},
        {"pref_last_level_unlock", 1000000, &GameManager::GetLastLevelUnlock, 80},
        {"pref_last_level_unlock", -4, &GameManager::GetLastLevelUnlock, 1},
        {"pref_last_level_play", 81, &GameManager::GetLastLevelPlay, 80},
        {"pref_last_level_play", 0, &GameManager::GetLastLevelPlay, 1},
        {"pref_num_star_level_2", 2147483647, [] { return GameManager::GetNumStar(2); }, 3},
        {"pref_num_star_level_2", -1, [] { return GameManager::GetNumStar(2); }, 0},
        {"pref_highscore_level_2", -50, [] { return GameManager::GetHighScore(2); }, 0},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F(GameManagerTest, TheTotalScoreOfEveryLevelIsSummedIn64Bits) {
    engine::Prefs::SetInt("pref_last_level_unlock", 2147483647);
    // Level 81 gets a score too, so a sum running past the 80th level would show.
    for (int level = 1; level <= 81; ++level) engine::Prefs::SetInt("pref_highscore_level_" + std::to_string(level), 2000000000);
    EXPECT_EQ(GameManager::GetTotalScore(), 80LL * 2000000000) << "the 80 levels the game has, none past them";
}
