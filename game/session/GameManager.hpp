#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Weak.hpp"
#include "game/data/User.hpp"

class GameScene;

// Class-wide state that lives across scenes and levels, and the stored progress of each level.
class GameManager {
public:
    static inline engine::Weak<GameScene> game;
    static inline int selectedLevel = 0;
    static inline bool isBig = false;
    static inline bool isBullet = false;
    static inline bool isStar = false;
    // The player record, for the whole process.
    static inline User me;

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

    // Back to the state of a fresh process (tests).
    static void Reset();
};
