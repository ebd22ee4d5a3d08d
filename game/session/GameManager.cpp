/*
 * Keeps level progress in the preference store, one key per level for stars and for high scores,
 * and the player record in memory. The Update methods and UnlockNextLevel compare with the stored
 * value first, so replaying a level never lowers a result; the two SetLast methods write whatever
 * they are given.
 */
#include "game/session/GameManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"

namespace {
// These strings name saved data: changing one makes existing progress read as its default.
constexpr const char* LAST_LEVEL_UNLOCK = "pref_last_level_unlock";
constexpr const char* LAST_LEVEL_PLAY = "pref_last_level_play";
std::string StarKey(int level) { return "pref_num_star_level_" + std::to_string(level); }
std::string HighScoreKey(int level) { return "pref_highscore_level_" + std::to_string(level); }
// A development build opens every level.
constexpr int DEV_LAST_LEVEL = 1000;
}  // namespace

void GameManager::Init() {
    AppUtils::Log("GameManager: Init");
    // A fresh record goes in first, so a missing or unreadable one leaves a usable default player.
    me = User();
    try {
        if (auto stored = User::LoadFromLocal()) me = std::move(*stored);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameManager: cannot load the player record: ") + e.what());
    }
}

int GameManager::GetLastLevelUnlock() {
    if (engine::Platform::IsDevelopmentBuild()) return DEV_LAST_LEVEL;
    return engine::Prefs::GetInt(LAST_LEVEL_UNLOCK, 1);
}

void GameManager::SetLastLevelUnlock(int level) { engine::Prefs::SetInt(LAST_LEVEL_UNLOCK, level); }

int GameManager::GetNumStar(int level) { return engine::Prefs::GetInt(StarKey(level), 0); }

void GameManager::UpdateNumStar(int level, int numStar) {
    if (numStar > GetNumStar(level)) engine::Prefs::SetInt(StarKey(level), numStar);
}

int GameManager::GetNextLevel(int level) { return level == Constant::MAX_LEVEL ? Constant::MAX_LEVEL : level + 1; }

void GameManager::UnlockNextLevel(int level) {
    const int next = GetNextLevel(level);
    // Reads the preference itself, because GetLastLevelUnlock answers 1000 in a development build.
    // With 5 stored, finishing level 5 stores 6, while finishing level 3 changes nothing.
    if (next > engine::Prefs::GetInt(LAST_LEVEL_UNLOCK, 1)) SetLastLevelUnlock(next);
}

int GameManager::GetHighScore(int level) { return engine::Prefs::GetInt(HighScoreKey(level), 0); }

int GameManager::GetTotalScore() {
    int total = 0;
    const int last = GetLastLevelUnlock();
    for (int n = 1; n <= last; ++n) total += GetHighScore(n);
    return total;
}

// Returns the best score after the call: with 500 stored, 300 returns 500 and 700 is stored and
// returned.
int GameManager::UpdateScore(int level, int score) {
    const int stored = GetHighScore(level);
    if (stored >= score) return stored;
    engine::Prefs::SetInt(HighScoreKey(level), score);
    return score;
}

int GameManager::GetLastLevelPlay() { return engine::Prefs::GetInt(LAST_LEVEL_PLAY, 1); }

void GameManager::SetLastLevelPlay(int level) { engine::Prefs::SetInt(LAST_LEVEL_PLAY, level); }

// Clears memory only; progress in the preference store stays.
void GameManager::Reset() {
    game.Reset();
    selectedLevel = 0;
    isBig = isBullet = isStar = false;
    me = User();
}
