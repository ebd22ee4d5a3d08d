#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ForkedWork.hpp"
#include "app/LevelRun.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecording.hpp"
#include "engine/ui/Button.hpp"
#include "game/framework/EventManager.hpp"
#include "support/FreshGameState.hpp"

// Random but seeded play of every shipped level, each in a forked copy of the test process: keys
// held for random stretches, mostly running right and jumping, sometimes firing, ducking, walking
// back or standing still, so the hero meets what the level holds and dies often; half the attempts
// first follow the level's replay for a while, so that this happens all along it. An ended attempt
// is followed by the next in the same process: mostly through the end dialog's restart button,
// sometimes (and when no dialog offers one) by a fresh load of the level scene. No child may
// crash or trip the sanitizers, and what lives at the start of an attempt must not grow from
// attempt to attempt.
// BRICKLANDS_LEVEL_SOAK_FRAMES sets the frames over all the levels (./test runs a short soak),
// BRICKLANDS_LEVEL_SOAK_SEED the seed.
namespace {
constexpr int LEVELS = 80;
constexpr long long DEFAULT_FRAMES = LEVELS * 600;
constexpr std::uint64_t DEFAULT_SEED = 1223;
constexpr int PARALLEL = 2;
// The end sequence opens its dialog after 2 or 3 s; an end that offers no restart button within
// this long (the reward wheel of a win) is followed by a fresh scene.
constexpr long long END_FRAMES = 8 * 60;
// Every so many attempts the player leaves the end dialog for a fresh scene instead.
constexpr int SCENE_EVERY = 3;

long long FromEnvironment(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    const long long n = text ? std::atoll(text) : 0;
    return n > 0 ? n : fallback;
}

constexpr std::uint32_t Bit(engine::Key key) { return 1u << static_cast<int>(key); }

// Key states held for random stretches. Jump and fire act on a press, so within a stretch they
// are pressed and let go in a random beat.
class RandomKeys {
public:
    explicit RandomKeys(std::uint64_t seed) : random_(seed) {}

    // A number in [low, high], from the same seeded sequence.
    long long Between(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random_);
    }

    std::uint32_t Next() {
        if (left_-- <= 0) NewStretch();
        if (--beatLeft_ <= 0) {
            beatDown_ = !beatDown_;
            beatLeft_ = static_cast<int>(beatDown_ ? Between(4, 30) : Between(1, 12));
        }
        return held_ | (beatDown_ ? beaten_ : 0);
    }

private:
    struct Stretch {
        int weight;
        std::uint32_t held;
        std::uint32_t beaten;
    };
    static constexpr engine::Key RIGHT = engine::Key::Right, LEFT = engine::Key::Left, JUMP = engine::Key::Jump,
                                 FIRE = engine::Key::Fire, DOWN = engine::Key::Down;
    static constexpr Stretch STRETCHES[] = {
        {30, Bit(RIGHT), 0},
        {30, Bit(RIGHT), Bit(JUMP)},
        {8, Bit(RIGHT), Bit(FIRE)},
        {5, Bit(RIGHT), Bit(JUMP) | Bit(FIRE)},
        {6, 0, Bit(JUMP)},
        {6, Bit(DOWN), 0},
        {7, Bit(LEFT), 0},
        {3, Bit(LEFT), Bit(JUMP)},
        {5, 0, 0},
    };

    void NewStretch() {
        int total = 0;
        for (const Stretch& s : STRETCHES) total += s.weight;
        long long pick = Between(0, total - 1);
        for (const Stretch& s : STRETCHES) {
            if ((pick -= s.weight) < 0) {
                held_ = s.held;
                beaten_ = s.beaten;
                break;
            }
        }
        left_ = static_cast<int>(Between(10, 120));
    }

    std::mt19937_64 random_;
    std::uint32_t held_ = 0, beaten_ = 0;
    int left_ = 0;
    bool beatDown_ = false;
    int beatLeft_ = 0;
};

// The keys of the level's winning replay frame by frame, when it has one. Half the attempts
// follow it for a random while before the random keys take over, so that the random play also
// happens deep in the level, at its bosses and at its flag.
class ReplayKeys {
public:
    explicit ReplayKeys(int level) {
        const std::filesystem::path file = std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "replays" /
                                           ("Level" + std::to_string(level) + ".replay");
        std::string error;
        if (auto recording = engine::InputRecording::Load(file, error)) recording_ = std::move(*recording);
    }
    long long frames() const { return recording_.frames; }
    // The hero's feel the replay was played with, for keys that play as they did.
    HeroFeel feel() const { return HeroFeel::FromRecorded(recording_.feel); }
    // The keys held in the replay's frame `frame` (its first frame is the attempt's first).
    std::uint32_t At(long long frame) {
        const auto& changes = recording_.changes;
        while (next_ < changes.size() && changes[next_].index <= frame) held_ = changes[next_++].keys;
        return held_;
    }
    void Rewind() {
        next_ = 0;
        held_ = 0;
    }

private:
    engine::InputRecording recording_;
    size_t next_ = 0;
    std::uint32_t held_ = 0;
};

// What lives in the game at one moment.
struct Census {
    int objects = 0, behaviours = 0, routines = 0, tweens = 0, handlers = 0;

    static Census Take(engine::Runtime& runtime) {
        return {runtime.ObjectCount(), runtime.BehaviourCount(), runtime.RoutineCount(), runtime.tweens().ActiveCount(),
                EventManager::HandlerCount()};
    }
    bool Exceeds(const Census& o) const {
        return objects > o.objects || behaviours > o.behaviours || routines > o.routines || tweens > o.tweens ||
               handlers > o.handlers;
    }
    std::string Text() const {
        return "objects " + std::to_string(objects) + " behaviours " + std::to_string(behaviours) + " routines " +
               std::to_string(routines) + " tweens " + std::to_string(tweens) + " handlers " + std::to_string(handlers);
    }
};

const char* EndName(LevelRun::End end) {
    switch (end) {
        case LevelRun::End::WIN: return "a win";
        case LevelRun::End::GAME_OVER: return "a game over";
        case LevelRun::End::TIMEOUT: return "a timeout";
        case LevelRun::End::NONE: break;
    }
    return "nothing";
}

// The restart button of the end dialog on screen, if one is.
engine::Button* RestartButton(engine::Runtime& runtime) {
    engine::GameObject* o = runtime.Find("ButtonRestart");
    engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable ? button : nullptr;
}

// Plays `frames` frames of one level in this (forked) process and reports, one line each, the
// census at the start of every attempt, "FAILED ..." for what went wrong, and the frames and
// attempts played.
std::string SoakLevel(int level, std::uint64_t seed, long long frames) {
    ResetGameState();
    std::ostringstream report;
    ReplayKeys replay(level);
    LevelRun run(level, seed, replay.feel());
    RandomKeys keys(seed);
    long long begunAt = 0, guided = 0;  // the attempt's first frame; how long it follows the replay
    // The census of the first attempt started each way (how, after what end) since the last win:
    // later ones started that way must not have more. What lives for the whole run (services, a
    // dialog's view) is made by the first attempt that needs it.
    std::map<std::string, Census> firsts;
    std::string way = "first";
    bool begun = false;       // the running attempt has been seen
    bool sceneAsked = false;  // a fresh scene has been asked for since the last end
    long long censusAt = -1, endedAt = 0;
    int attempts = 0;
    while (run.frames() < frames) {
        const long long into = run.frames() - begunAt;
        run.Step(into < guided ? replay.At(into) : run.Playing() ? keys.Next() : 0);
        const LevelRun::End end = run.end();
        if (end == LevelRun::End::NONE) {
            if (!begun) {
                begun = true;
                ++attempts;
                censusAt = run.frames() + 1;
                // The first attempt began with the run's first frame.
                begunAt = attempts == 1 ? 0 : run.frames();
                guided = keys.Between(0, 1) ? keys.Between(0, replay.frames()) : 0;
                replay.Rewind();
            }
            // In the attempt's second frame the old level has gone with its tweens, and the new
            // one is built but not shown yet: nothing random has happened in it.
            if (run.frames() != censusAt) continue;
            const Census now = Census::Take(run.runtime());
            report << "attempt " << attempts << " (" << way << "): " << now.Text() << "\n";
            auto [first, made] = firsts.try_emplace(way, now);
            if (!made && now.Exceeds(first->second)) {
                report << "FAILED attempt " << attempts << " grew; the first attempt started so had " << first->second.Text()
                       << "\n";
            }
            continue;
        }
        if (begun) {
            begun = false;
            sceneAsked = false;
            endedAt = run.frames();
            // A win changes the player's record (the next level unlocked, from which on the end
            // dialogs show ads, with their timers): what follows is compared afresh.
            if (end == LevelRun::End::WIN) firsts.clear();
        }
        const long long since = run.frames() - endedAt;
        engine::Button* restart = RestartButton(run.runtime());
        if (restart && since < END_FRAMES && attempts % SCENE_EVERY != 0) {
            // Pressed again each frame until the dialog has opened far enough to take it; it
            // reports once.
            restart->OnPointerClick({});
            way = std::string("restart button after ") + EndName(end);
        } else if (((restart && since < END_FRAMES) || since >= END_FRAMES) && !sceneAsked) {
            run.runtime().scenes().LoadSceneAsync("GAME");
            sceneAsked = true;
            way = std::string("fresh scene after ") + EndName(end);
        } else if (since > END_FRAMES + 60) {
            report << "FAILED no new attempt after " << EndName(end) << "\n";
            break;
        }
    }
    report << "frames " << run.frames() << " attempts " << attempts << "\n";
    return report.str();
}

struct Child {
    int level;
    std::uint64_t seed;
    ForkedWork::Child work;
};
}  // namespace

TEST(LevelSoak, RandomPlayOfEveryLevelNeverCrashesAndLeavesNothingBehindAcrossAttempts) {
    const long long total = FromEnvironment("BRICKLANDS_LEVEL_SOAK_FRAMES", DEFAULT_FRAMES);
    const auto baseSeed = static_cast<std::uint64_t>(FromEnvironment("BRICKLANDS_LEVEL_SOAK_SEED", DEFAULT_SEED));
    const long long perLevel = std::max(1LL, total / LEVELS);
    long long frames = 0, attempts = 0;
    int failed = 0;
    auto finish = [&](Child& c) {
        const ForkedWork::Ending ending = ForkedWork::Finish(c.work);
        std::istringstream lines(ending.text);
        bool faulty = !ending.completed;
        for (std::string line; std::getline(lines, line);) {
            long long f = 0, a = 0;
            if (std::sscanf(line.c_str(), "frames %lld attempts %lld", &f, &a) == 2) {
                frames += f;
                attempts += a;
            }
            faulty = faulty || line.rfind("FAILED", 0) == 0;
        }
        if (!faulty) return;
        ++failed;
        ADD_FAILURE() << "level " << c.level << " seed " << c.seed << " (BRICKLANDS_LEVEL_SOAK_SEED=" << baseSeed << ")"
                      << (ending.completed ? "" : ": the child " + ending.how + " before it reported") << "\n"
                      << ending.text;
    };
    std::deque<Child> running;
    for (int level = 1; level <= LEVELS; ++level) {
        if (running.size() >= PARALLEL) {
            finish(running.front());
            running.pop_front();
        }
        const std::uint64_t seed = baseSeed * 1000 + static_cast<std::uint64_t>(level);
        auto child = ForkedWork::Start([=] { return SoakLevel(level, seed, perLevel); });
        ASSERT_TRUE(child) << "no process for level " << level;
        running.push_back({level, seed, *child});
    }
    for (Child& c : running) finish(c);
    std::cout << "level soak: " << LEVELS << " levels, " << frames << " frames, " << attempts << " attempts, " << failed
              << " failed\n";
    EXPECT_EQ(failed, 0);
    EXPECT_GE(frames, perLevel * LEVELS);
}
