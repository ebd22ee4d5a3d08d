#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Weak.hpp"
#include "game/data/User.hpp"

class GameScene;

// What lives across scenes and levels in one run of the game (the running level session, the
// chosen level, the powers carried into the next level, the player record), and the stored
// progress of each level. The state is the current runtime's (Get()): a new runtime starts from
// nothing, as a fresh process does.
class GameManager {
public:
    engine::Weak<GameScene> game;
    int selectedLevel = 0;
    bool isBig = false;
    bool isBullet = false;
    bool isStar = false;
    // The player record.
    User me;

    // The current runtime's; made on first use.
    static GameManager& Get();

    // Loads the player record (called by the start-up chain).
    static void Init();

    static int GetLastLevelUnlock();
    static void SetLastLevelUnlock(int level);
    static int GetNumStar(int level);
    static void UpdateNumStar(int level, int numStar);
    static void UnlockNextLevel(int level);
    static int GetNextLevel(int level);
    static int GetHighScore(int level);
    // The sum of the high scores of the unlocked levels, in 64 bits: 80 of them pass INT_MAX.
    static std::int64_t GetTotalScore();
    static int UpdateScore(int level, int score);
    static int GetLastLevelPlay();
    static void SetLastLevelPlay(int level);
};
