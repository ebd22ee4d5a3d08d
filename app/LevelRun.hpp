#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/player/HeroFeel.hpp"

// One attempt at a level, played headless in this process frame by frame with the keys given for
// each frame: the simulation that replays, the level check and the replay planner drive. It plays
// in a runtime of its own, which holds the game's state across scenes (the player record, the
// chosen level, the event bus, the services), so every attempt starts from nothing, as in a fresh
// process: attempt after attempt in one process give the same results. It keeps the player data
// in memory, starts with no key held and seeds the game's random numbers, so the same level, seed
// and keys give the same attempt.
class LevelRun {
public:
    enum class End { NONE, WIN, GAME_OVER, TIMEOUT };
    struct Result {
        End end = End::NONE;
        int score = 0;
        int coins = 0;
        int stars = 0;
        long long frames = 0;
        int kills = 0;    // enemies killed, by any means
        int bullets = 0;  // bullets the hero fired
    };

    // How long after the end of its inputs a replay may take to finish (a jump still in the air,
    // the hero's fall after a hit) before it counts as unfinished.
    static constexpr long long GRACE_FRAMES = 600;

    // A fresh attempt: the keys given to Step are recorded as they are played, and the hero
    // plays with `feel` (on the recording's feel line).
    LevelRun(int level, std::uint64_t seed, const HeroFeel& feel = HeroFeel::On());
    // Plays a recording back with its level, seed and feel (none: both helps off, as recordings
    // made before the helps existed were played); Step's keys are ignored.
    explicit LevelRun(const engine::InputRecording& recording);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // One frame with these keys held (bit k: engine::Key k).
    void Step(std::uint32_t keys = 0);
    // What has been played so far, as a recording.
    const engine::InputRecording& recording() const { return player_->recording(); }
    // The recording being played back has been played to its end.
    bool RecordingFinished() const { return replaying_ && player_->finished(); }
    End end() const;
    // The session is playing (the get-ready sequence is over and the attempt not ended).
    bool Playing() const;
    Result result() const;
    // Where the hero is (its world position), or nothing known yet.
    bool HeroPosition(engine::Vec2& position) const;
    long long frames() const { return frames_; }
    engine::Runtime& runtime() { return runtime_; }

    // "level N: WIN score S coins C stars K frames F kills E bullets B"
    static std::string ResultLine(int level, const Result& result);
    // How the running level session stands, wherever it runs: its end (TIMEOUT when the level
    // timer ran out) and its counters after `frames` frames; stars only for a win.
    static End SessionEnd();
    static Result SessionResult(long long frames);

private:
    LevelRun(int level, std::uint64_t seed, const engine::InputRecording* recording, const HeroFeel& feel);

    engine::Runtime runtime_;
    engine::PhysicsWorld physics_;
    // Plays the recording, or the keys given to Step (appended to an empty recording).
    std::unique_ptr<engine::InputPlayer> player_;
    bool replaying_ = false;
    // After the input source, so that the interface sees the pointer events of the same frame.
    std::unique_ptr<engine::EventSystem> uiEvents_;
    long long frames_ = 0;
};
