#pragma once
#include <optional>
#include <string>

class GameScene;

// How a played attempt of a level ended, as a replay reports it on one line.
struct AttemptResult {
    enum class End { WIN, GAME_OVER, TIMEOUT };

    End end = End::TIMEOUT;
    int level = 0;
    int score = 0;
    int coins = 0;
    int stars = 0;  // earned only by a win
    long long frames = 0;

    // "level N: WIN|GAME_OVER|TIMEOUT score S coins C stars K frames F"
    std::string Line() const;

    // The attempt's end once the session has reached it: a win, or a game over (TIMEOUT when the
    // level timer ran out). Nullopt while the attempt goes on.
    static std::optional<AttemptResult> Ended(const GameScene& session, long long frames);
    // An attempt that did not end while it was watched: TIMEOUT, with what it had so far.
    static AttemptResult Unfinished(const GameScene* session, int level, long long frames);
};
