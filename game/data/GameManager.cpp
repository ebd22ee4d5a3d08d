/*
 * Keeps the player's progress per level in the preference store and gives access to the run's
 * shared state, which belongs to the current runtime. Stored numbers are limited to valid ranges
 * when they are read, not when they are written, so callers get usable values whatever the store
 * holds. Stars, scores and unlocked levels are only ever raised by the Update and Unlock methods,
 * while the two Set methods write what they are given.
 */
#include "game/data/GameManager.hpp"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"

namespace {
constexpr const char* LAST_LEVEL_UNLOCK = "pref_last_level_unlock";
constexpr const char* LAST_LEVEL_PLAY = "pref_last_level_play";
// Level 7 is kept under "pref_num_star_level_7". These key texts are the storage format, so
// changing one makes the progress saved under it unreachable.
std::string StarKey(int level) { return "pref_num_star_level_" + std::to_string(level); }
std::string HighScoreKey(int level) { return "pref_highscore_level_" + std::to_string(level); }
// A development build opens every level.
constexpr int DEV_LAST_LEVEL = 1000;
constexpr int MAX_STARS = 3;

// The stored keys already warned about in this run (the runtime's).
struct ToldKeys {
    std::set<std::string> keys;
};
// insert reports true only for a key not yet in the set, so a second warning about it is held
// back. Without a current runtime there is nowhere to remember keys, and the answer is always
// true.
bool FirstWarning(const char* key) {
    return !engine::Runtime::HasCurrent() || engine::Runtime::Current().State<ToldKeys>().keys.insert(key).second;
}

// A stored level number as one the game has: an edited or damaged store may hold anything.
int StoredLevel(const char* key) {
    const int stored = engine::Prefs::GetInt(key, 1);
    // A development build also shows the levels to come, past the last one.
    const int last = engine::Platform::IsDevelopmentBuild() ? DEV_LAST_LEVEL : Constant::MAX_LEVEL;
    // A stored 0 or negative number reads as level 1, and one past the end as the last level. The
    // store itself is not corrected.
    const int level = std::clamp(stored, 1, last);
    // Once per key and run, as it is read every frame on some screens.
    if (level != stored && FirstWarning(key)) {
        engine::Log::Warning(std::string("GameManager: stored ") + key + " " + std::to_string(stored) +
                             " is not a level of the game; reading " + std::to_string(level));
    }
    return level;
}
}  // namespace

GameManager& GameManager::Get() { return engine::Runtime::Current().State<GameManager>(); }

void GameManager::Init() {
    AppUtils::Log("GameManager: Init");
    User& me = Get().me;
    // The record is cleared first, so a missing or unreadable one leaves a fresh player and not
    // the one from before the call.
    me = User();
    try {
        if (auto stored = User::LoadFromLocal()) me = std::move(*stored);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameManager: cannot load the player record: ") + e.what());
    }
}

int GameManager::GetLastLevelUnlock() {
    if (engine::Platform::IsDevelopmentBuild()) return DEV_LAST_LEVEL;
    return StoredLevel(LAST_LEVEL_UNLOCK);
}

void GameManager::SetLastLevelUnlock(int level) { engine::Prefs::SetInt(LAST_LEVEL_UNLOCK, level); }

int GameManager::GetNumStar(int level) { return std::clamp(engine::Prefs::GetInt(StarKey(level), 0), 0, MAX_STARS); }

void GameManager::UpdateNumStar(int level, int numStar) {
    if (numStar > GetNumStar(level)) engine::Prefs::SetInt(StarKey(level), numStar);
}

// The last level is its own successor, so finishing it unlocks nothing further.
int GameManager::GetNextLevel(int level) { return level == Constant::MAX_LEVEL ? Constant::MAX_LEVEL : level + 1; }

void GameManager::UnlockNextLevel(int level) {
    const int next = GetNextLevel(level);
    // Compares with the stored level and not with GetLastLevelUnlock, which gives 1000 in a
    // development build and would keep progress from being saved there. Replaying level 3 with
    // level 10 unlocked gives 4, which is not above 10, so nothing is written.
    if (next > StoredLevel(LAST_LEVEL_UNLOCK)) SetLastLevelUnlock(next);
}

int GameManager::GetHighScore(int level) { return std::max(0, engine::Prefs::GetInt(HighScoreKey(level), 0)); }

std::int64_t GameManager::GetTotalScore() {
    std::int64_t total = 0;
    // The lower of the two limits matters in a development build, where the unlocked level is 1000
    // and the sum would otherwise run past the game's last level.
    const int last = std::min(GetLastLevelUnlock(), Constant::MAX_LEVEL);
    for (int n = 1; n <= last; ++n) total += GetHighScore(n);
    return total;
}

int GameManager::UpdateScore(int level, int score) {
    const int stored = GetHighScore(level);
    // Returns the best score after the call: with 500 stored, a score of 300 returns 500 and
    // writes nothing, and 700 is stored and returned. An equal score is not written again.
    if (stored >= score) return stored;
    engine::Prefs::SetInt(HighScoreKey(level), score);
    return score;
}

int GameManager::GetLastLevelPlay() { return StoredLevel(LAST_LEVEL_PLAY); }

void GameManager::SetLastLevelPlay(int level) { engine::Prefs::SetInt(LAST_LEVEL_PLAY, level); }


