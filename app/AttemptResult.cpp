/*
 * Turns the state of a played session into a result and formats that as one line of text. Ended
 * answers only for a session in the WIN or GAME_OVER state, and Unfinished builds a result for an
 * attempt in whatever state it stands. Both copy the session's numbers through Counters and leave
 * the session unchanged.
 */
#include "app/AttemptResult.hpp"

#include "game/session/GameScene.hpp"
#include "game/ui/TimeCountDown.hpp"

namespace {
const char* EndName(AttemptResult::End end) {
    switch (end) {
        case AttemptResult::End::WIN: return "WIN";
        case AttemptResult::End::GAME_OVER: return "GAME_OVER";
        case AttemptResult::End::TIMEOUT: return "TIMEOUT";
    }
    return "TIMEOUT";
}

AttemptResult Counters(const GameScene& session, AttemptResult::End end, long long frames) {
    AttemptResult r;
    r.end = end;
    r.level = session.level;
    r.score = session.score;
    r.coins = session.coin;
    r.frames = frames;
    return r;
}

// The timer's count is below zero only once it has run out (it stops there).
bool TimerRanOut(const GameScene& session) {
    // A session with no timer, or with one still running, counts as a plain game over.
    const TimeCountDown* timer = session.textTime.Get();
    return timer && !timer->running && timer->GetRemainTime() < 0;
}
}  // namespace

std::string AttemptResult::Line() const {
    return "level " + std::to_string(level) + ": " + EndName(end) + " score " + std::to_string(score) + " coins " +
           std::to_string(coins) + " stars " + std::to_string(stars) + " frames " + std::to_string(frames);
}

std::optional<AttemptResult> AttemptResult::Ended(const GameScene& session, long long frames) {
    if (session.state == GameState::WIN) {
        AttemptResult r = Counters(session, End::WIN, frames);
        // Counters leaves stars at 0, so this is the one place that fills them in.
        r.stars = GameScene::NumStar(session.numCoin, session.numCollectedCoin, session.numEnemy,
                                     session.numKilledStarEnemy);
        return r;
    }
    if (session.state == GameState::GAME_OVER) {
        return Counters(session, TimerRanOut(session) ? End::TIMEOUT : End::GAME_OVER, frames);
    }
    return std::nullopt;
}

AttemptResult AttemptResult::Unfinished(const GameScene* session, int level, long long frames) {
    // A session reports its own level and the argument is ignored; without one, score, coins and
    // stars stay 0.
    if (session) return Counters(*session, End::TIMEOUT, frames);
    AttemptResult r;
    r.level = level;
    r.frames = frames;
    return r;
}
