#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ForkedWork.hpp"
#include "game/player/HeroFeel.hpp"

// Plans a replay that finishes a level by playing the deterministic simulation forward: for each
// short stretch of time it tries a handful of key patterns, each followed by a few ways of going
// on, in forked copies of the running game, and keeps the pattern that takes the hero furthest
// right without dying. Where no pattern shows a way on within its look ahead, random sequences of
// many stretches are played out and the best taken whole. When everything dies or the hero stops
// getting anywhere it backs up a stretch and bans what it chose there.
class ReplayPlanner {
public:
    // What one trial (a stretch of play in a forked copy of the game) came to. Trials order by how
    // they ended, then by the way made: any win above every attempt still going, and those above
    // any death; a copy that died itself or sent nothing below everything.
    struct Trial {
        enum class End : int { FAILED, DEAD, ALIVE, WON };
        End end = End::FAILED;
        // How far on the hero got: its x, less what live bosses still hold back, plus a little
        // for height, less the way a running hero would have made while it stood waiting.
        double way = 0;

        auto operator<=>(const Trial&) const = default;
        // The hero lives at the end (still going, or won).
        bool Lives() const { return end == End::ALIVE || end == End::WON; }
        // Leads on beyond the way `place`: a win always does, a death never.
        bool Beyond(double place) const { return end == End::WON || (end == End::ALIVE && way > place); }

        // The text a copy sends back, and what the sender reads from the copy's ending; a copy
        // that did not complete, or whose text is not a trial, is a FAILED one.
        std::string Encode() const;
        static Trial Decode(const ForkedWork::Ending& ending);
    };

    struct Settings {
        int level = 1;
        std::uint64_t seed = 1;
        // The hero's feel the attempt is played with (the game's defaults), for the replay's
        // feel line.
        HeroFeel feel = HeroFeel::On();
        int segmentFrames = 10;    // one planning step
        int lookaheadFrames = 45;  // how far each way of going on is played
        int maxFrames = 250 * 60 + 600;
        int maxBacktracks = 300;
        int parallel = 1;  // forked copies run at once
        bool progress = false;  // a line per step on stderr
        // Called with the keys of every attempt that ended at a dead end, to look at where the
        // search is stuck.
        std::function<void(const std::vector<std::uint32_t>&)> onDeadEnd;
    };

    // The keys held on every frame up to the win (bit k: engine::Key k), or nothing when no way
    // through was found; progress lines go to `log`.
    static std::optional<std::vector<std::uint32_t>> Plan(const Settings& settings, std::string& log);
};
