#include "app/ReplayPlanner.hpp"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "app/LevelRun.hpp"
#include "engine/input/Input.hpp"
#include "game/enemy/Boss.hpp"
#include "game/player/Player.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

namespace {

constexpr std::uint32_t Bit(engine::Key key) { return 1u << static_cast<int>(key); }
constexpr std::uint32_t RIGHT = Bit(engine::Key::Right);
constexpr std::uint32_t LEFT = Bit(engine::Key::Left);
constexpr std::uint32_t JUMP = Bit(engine::Key::Up);
constexpr std::uint32_t DOWN = Bit(engine::Key::Down);
constexpr std::uint32_t FIRE = Bit(engine::Key::Fire);

// A key pattern over a stretch: the keys held on frame f of it. A "press" lets go on the first
// frame so that the key goes down on the second one even when it was held before.
struct Pattern {
    std::uint32_t hold;     // held on every frame
    std::uint32_t pressed;  // let go on frame 0, held from frame 1
    std::uint32_t Keys(int f) const { return hold | (f == 0 ? 0u : pressed); }
};

// The patterns a step chooses among; fire is pressed in each, it only matters when the hero can
// shoot.
constexpr std::array<Pattern, 10> ACTIONS{{
    {RIGHT, FIRE},
    {RIGHT, JUMP | FIRE},
    {RIGHT | JUMP, FIRE},
    {0, FIRE},
    {0, JUMP | FIRE},
    {JUMP, FIRE},
    {LEFT, FIRE},
    {LEFT, JUMP | FIRE},
    {LEFT | JUMP, FIRE},
    {0, DOWN},
}};
// The ways of going on after a pattern, to judge whether it leads anywhere: standing still for
// `wait` frames, then the pattern (waiting lets a platform or an enemy come round).
struct Continuation {
    int wait;
    Pattern then;
};
constexpr std::array<Continuation, 8> CONTINUATIONS{{
    {0, {RIGHT, 0}},
    {0, {RIGHT, JUMP}},
    {0, {0, 0}},
    {0, {LEFT, 0}},
    {20, {RIGHT, JUMP}},
    {45, {RIGHT, JUMP}},
    {90, {RIGHT, JUMP}},  // a fireball's or a platform's whole round can take seconds
    {150, {RIGHT, JUMP}},
}};
// How many of them a step tries first.
constexpr size_t FIRST_CONTINUATIONS = 3;

constexpr double WON = 1e9;
constexpr double DEAD = -1e9;

// What one forked trial reports: the hero's x at its end, or WON / DEAD plus the x reached.
struct Trial {
    double value = DEAD;
};

bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// How far the hero got along the way: its x, less what the live bosses still hold back. A boss
// keeps the hero in its arena until beaten, so every hit point taken off it is way made.
// While the boss holds the hero, the way leads to the stomping spot over the nearest boss.
double Way(engine::Vec2 hero) {
    constexpr double BOSS_BLOOD_WORTH = 20;  // units of way per hit point
    constexpr double AIM_WORTH = 0.5;        // per unit away from the stomping spot
    constexpr float STOMP_HEIGHT = 2;        // the spot, above the boss's middle
    const GameScene* game = GameManager::Get().game.Get();
    if (!game) return hero.x;
    double bloodLeft = 0;
    double nearest = 0;
    for (const engine::Weak<Boss>& boss : game->listBoss) {
        const Boss* b = boss.Get();
        if (!b) continue;
        bloodLeft += b->blood;
        const engine::Vec3 at = b->transform().position();
        const double away = std::hypot(hero.x - at.x, hero.y - (at.y + STOMP_HEIGHT));
        if (nearest == 0 || away < nearest) nearest = away;
    }
    const double aim = game->HoldsHeroInView() ? AIM_WORTH * nearest : 0;
    return hero.x - BOSS_BLOOD_WORTH * bloodLeft - aim;
}

// The way, and a little for height, which is how walls and ledges are climbed (and a swimmer
// rises) before the way on shows in x.
double Reach(engine::Vec2 hero) {
    constexpr double HEIGHT_WORTH = 0.3;
    return Way(hero) + HEIGHT_WORTH * hero.y;
}

double Value(const LevelRun& run) {
    engine::Vec2 hero;
    const double x = run.HeroPosition(hero) ? Reach(hero) : 0;
    switch (run.end()) {
        case LevelRun::End::WIN: return WON + x;
        case LevelRun::End::GAME_OVER:
        case LevelRun::End::TIMEOUT: return DEAD + x;
        case LevelRun::End::NONE: break;
    }
    return x;
}

// A trial runs in a forked copy of the game; the copy reports its value through a pipe and exits
// without any clean-up of the shared state.
struct Fork {
    pid_t pid = -1;
    int fd = -1;
};

template <typename Play>
Fork StartFork(Play play) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        const Trial trial{play()};
        WriteAll(fds[1], &trial, sizeof trial);
        _exit(0);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// The pattern, then the continuation.
Fork StartTrial(LevelRun& run, const Pattern& action, const Continuation& continuation, int segment, int lookahead) {
    return StartFork([&] {
        for (int f = 0; f < segment && run.end() == LevelRun::End::NONE; ++f) run.Step(action.Keys(f));
        for (int f = 0; f < continuation.wait && run.end() == LevelRun::End::NONE; ++f) run.Step(0);
        for (int f = 0; f < lookahead && run.end() == LevelRun::End::NONE; ++f) run.Step(continuation.then.Keys(f));
        // Time spent standing counts as the way a running hero would have made meanwhile, so
        // waiting wins only over ways that die.
        constexpr double RUN_SPEED = 5.0 / 60.0;  // units per frame
        return Value(run) - RUN_SPEED * continuation.wait;
    });
}

// A whole sequence of patterns, a step each.
Fork StartRollout(LevelRun& run, const std::vector<int>& actions, int segment) {
    return StartFork([&] {
        for (int a : actions) {
            for (int f = 0; f < segment && run.end() == LevelRun::End::NONE; ++f) {
                run.Step(ACTIONS[static_cast<size_t>(a)].Keys(f));
            }
        }
        // Where the sequence leaves the hero must hold: a jump into a pit ends alive.
        constexpr int SETTLE_FRAMES = 30;
        for (int f = 0; f < SETTLE_FRAMES && run.end() == LevelRun::End::NONE; ++f) run.Step(0);
        return Value(run);
    });
}

Trial FinishTrial(const Fork& f) {
    Trial trial;
    if (f.pid < 0) return trial;
    if (!ReadAll(f.fd, &trial, sizeof trial)) trial.value = DEAD;
    close(f.fd);
    waitpid(f.pid, nullptr, 0);
    return trial;
}

// How a search ended.
enum class Outcome : int { WIN = 0, STUCK = 1, FAILED = 2 };

struct SearchReport {
    Outcome outcome = Outcome::FAILED;
    int stuckStep = 0;         // the steps before this one lead nowhere: revise the one before it
    std::vector<int> actions;  // the pattern chosen at each step
    std::vector<std::uint32_t> keys;
};

// The value of each pattern at the run's current point: the best of its continuations, the
// trials run `parallel` at a time. `continuations` of them are tried, the simple ones first.
std::vector<double> Judge(LevelRun& run, const std::vector<int>& candidates, size_t continuations,
                          const ReplayPlanner::Settings& s) {
    struct Pending {
        size_t candidate;
        Fork fork;
    };
    std::vector<double> values(candidates.size(), DEAD - 1);
    std::vector<Pending> running;
    auto collect = [&](Pending& p) {
        values[p.candidate] = std::max(values[p.candidate], FinishTrial(p.fork).value);
    };
    for (size_t c = 0; c < candidates.size(); ++c) {
        for (size_t k = 0; k < continuations; ++k) {
            if (static_cast<int>(running.size()) >= std::max(1, s.parallel)) {
                collect(running.front());
                running.erase(running.begin());
            }
            running.push_back({c, StartTrial(run, ACTIONS[static_cast<size_t>(candidates[c])], CONTINUATIONS[k],
                                             s.segmentFrames, s.lookaheadFrames)});
        }
    }
    for (Pending& p : running) collect(p);
    return values;
}

// The best pattern here and its value: the forward-going ones with the simple continuations
// first, everything when those all die or get nowhere beyond `x`.
std::pair<int, double> Choose(LevelRun& run, const std::vector<int>& candidates, double x,
                              const ReplayPlanner::Settings& s) {
    auto best = [&](const std::vector<int>& among, size_t continuations) {
        const std::vector<double> values = Judge(run, among, continuations, s);
        const auto pick = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        return std::pair<int, double>{among[pick], values[pick]};
    };
    std::vector<int> forward;
    for (int a : candidates) {
        if (!(ACTIONS[static_cast<size_t>(a)].hold & LEFT) && !(ACTIONS[static_cast<size_t>(a)].pressed & DOWN)) {
            forward.push_back(a);
        }
    }
    if (!forward.empty()) {
        const auto quick = best(forward, FIRST_CONTINUATIONS);
        constexpr double PROGRESS = 0.5;
        if (quick.second > DEAD / 2 && quick.second > x + PROGRESS) return quick;
    }
    return best(candidates, CONTINUATIONS.size());
}

// When no single step shows a way on (a platform to wait for and ride, a fireball's gap to time, a
// wall to climb in several jumps), random sequences of many steps are played out instead, each
// pattern likely held for a few steps as a player holds a key; the one that ends furthest on,
// alive, is taken whole when it gets beyond `beyond`.
std::optional<std::vector<int>> Explore(LevelRun& run, const std::vector<int>& firstCandidates, double beyond,
                                        std::mt19937& random, const ReplayPlanner::Settings& s) {
    constexpr int ROLLOUTS = 64, MIN_STEPS = 6, MAX_STEPS = 36;
    constexpr double KEEP_PATTERN = 0.7;
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<std::vector<int>> rollouts(ROLLOUTS);
    for (auto& rollout : rollouts) {
        const int steps = MIN_STEPS + pick(MAX_STEPS - MIN_STEPS + 1);
        rollout.push_back(firstCandidates[static_cast<size_t>(pick(static_cast<int>(firstCandidates.size())))]);
        while (static_cast<int>(rollout.size()) < steps) {
            const bool keep = std::uniform_real_distribution<double>(0, 1)(random) < KEEP_PATTERN;
            rollout.push_back(keep ? rollout.back() : pick(static_cast<int>(ACTIONS.size())));
        }
    }
    std::vector<double> values(rollouts.size(), DEAD - 1);
    std::vector<std::pair<size_t, Fork>> running;
    for (size_t r = 0; r < rollouts.size(); ++r) {
        if (static_cast<int>(running.size()) >= std::max(1, s.parallel)) {
            values[running.front().first] = FinishTrial(running.front().second).value;
            running.erase(running.begin());
        }
        running.emplace_back(r, StartRollout(run, rollouts[r], s.segmentFrames));
    }
    for (auto& [r, fork] : running) values[r] = FinishTrial(fork).value;
    const auto best = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    if (values[best] <= beyond) return std::nullopt;
    return rollouts[best];
}

// Replays the chosen steps from the start of a fresh attempt, then searches on from there.
SearchReport Search(const ReplayPlanner::Settings& s, const std::vector<int>& chosen,
                    const std::map<int, std::set<int>>& bans) {
    SearchReport report;
    LevelRun run(s.level, s.seed, s.feel);
    auto play = [&](std::uint32_t keys) {
        run.Step(keys);
        report.keys.push_back(keys);
    };
    // Nothing to choose while the level gets ready.
    while (!run.Playing() && run.end() == LevelRun::End::NONE && run.frames() < 60 * 30) play(0);
    if (!run.Playing()) return report;
    for (int a : chosen) {
        for (int f = 0; f < s.segmentFrames; ++f) play(ACTIONS[static_cast<size_t>(a)].Keys(f));
        report.actions.push_back(a);
    }
    engine::Vec2 hero;
    double best = run.HeroPosition(hero) ? Way(hero) : 0;
    int bestStep = static_cast<int>(report.actions.size());
    constexpr int STALL_STEPS = 20;
    constexpr int STALL_STEPS_AT_BOSS = 100;
    while (run.frames() < s.maxFrames) {
        if (run.end() == LevelRun::End::WIN) {
            report.outcome = Outcome::WIN;
            return report;
        }
        const int step = static_cast<int>(report.actions.size());
        std::vector<int> candidates;
        const auto banned = bans.find(step);
        for (int a = 0; a < static_cast<int>(ACTIONS.size()); ++a) {
            if (banned == bans.end() || !banned->second.count(a)) candidates.push_back(a);
        }
        if (run.end() != LevelRun::End::NONE || candidates.empty()) {
            report.outcome = Outcome::STUCK;
            report.stuckStep = step;
            return report;
        }
        const double here = run.HeroPosition(hero) ? Reach(hero) : 0;
        const auto [action, value] = Choose(run, candidates, here, s);
        std::vector<int> steps{action};
        constexpr double EXPLORE_GAIN = 2.0;  // how much further a sequence must take the hero
        // Waiting that keeps promising a way on later (a ghost or a fireball that never lines up
        // with the waits tried) is a stall too.
        constexpr int EXPLORE_AFTER_STEPS = 6;
        const bool noWayOn = value <= here + EXPLORE_GAIN;
        const bool stalling = step - bestStep >= EXPLORE_AFTER_STEPS;
        if (noWayOn || stalling) {
            std::mt19937 random(static_cast<std::uint32_t>(s.seed * 7919 + static_cast<std::uint64_t>(step) * 104729 +
                                                           static_cast<std::uint64_t>(bans.size())));
            const double beyond = (noWayOn ? std::max(here, value) : std::max(here, best)) + EXPLORE_GAIN;
            if (auto sequence = Explore(run, candidates, beyond, random, s)) {
                steps = std::move(*sequence);
            } else if (value <= DEAD / 2) {
                report.outcome = Outcome::STUCK;
                report.stuckStep = step;
                return report;
            }
        }
        for (int a : steps) {
            for (int f = 0; f < s.segmentFrames && run.end() == LevelRun::End::NONE; ++f) {
                play(ACTIONS[static_cast<size_t>(a)].Keys(f));
            }
            report.actions.push_back(a);
        }
        const double x = run.HeroPosition(hero) ? hero.x : 0;
        const double way = run.HeroPosition(hero) ? Way(hero) : 0;
        if (s.progress) {
            const GameScene* game = GameManager::Get().game.Get();
            const Player* p = game ? game->player.Get() : nullptr;
            std::fprintf(stderr, "level %d: step %d frame %lld x %.1f y %.1f pattern %d value %.1f state %d hero %d\n",
                         s.level, step, run.frames(), x, hero.y, action, value, game ? static_cast<int>(game->state) : -1,
                         p ? static_cast<int>(p->state) : -1);
        }
        const int now = static_cast<int>(report.actions.size());
        // A boss comes round to where it can be stomped only every few seconds.
        const GameScene* held = GameManager::Get().game.Get();
        const int stall = held && held->HoldsHeroInView() ? STALL_STEPS_AT_BOSS : STALL_STEPS;
        if (way > best + 0.5) {
            best = way;
            bestStep = now;
        } else if (now - bestStep > stall) {
            report.outcome = Outcome::STUCK;
            report.stuckStep = bestStep + 1;
            return report;
        }
    }
    report.outcome = Outcome::STUCK;
    report.stuckStep = bestStep + 1;
    return report;
}

// Runs one search in a forked copy of this (still untouched) process, so that every search
// starts from the same fresh game.
std::optional<SearchReport> SearchInFork(const ReplayPlanner::Settings& s, const std::vector<int>& chosen,
                                         const std::map<int, std::set<int>>& bans) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        const SearchReport r = Search(s, chosen, bans);
        const int head[3] = {static_cast<int>(r.outcome), r.stuckStep, static_cast<int>(r.actions.size())};
        const auto frames = static_cast<std::uint64_t>(r.keys.size());
        const bool ok = WriteAll(fds[1], head, sizeof head) &&
                        WriteAll(fds[1], r.actions.data(), r.actions.size() * sizeof(int)) &&
                        WriteAll(fds[1], &frames, sizeof frames) &&
                        WriteAll(fds[1], r.keys.data(), r.keys.size() * sizeof(std::uint32_t));
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    SearchReport r;
    int head[3];
    std::uint64_t frames = 0;
    bool ok = ReadAll(fds[0], head, sizeof head);
    if (ok) {
        r.outcome = static_cast<Outcome>(head[0]);
        r.stuckStep = head[1];
        r.actions.resize(static_cast<size_t>(std::max(0, head[2])));
        ok = ReadAll(fds[0], r.actions.data(), r.actions.size() * sizeof(int)) && ReadAll(fds[0], &frames, sizeof frames);
    }
    if (ok) {
        r.keys.resize(frames);
        ok = ReadAll(fds[0], r.keys.data(), r.keys.size() * sizeof(std::uint32_t));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok) return std::nullopt;
    return r;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> ReplayPlanner::Plan(const Settings& settings, std::string& log) {
    std::vector<int> chosen;
    std::map<int, std::set<int>> bans;
    std::map<int, int> deadEnds;  // how often a search ended stuck at each step
    for (int attempt = 0; attempt <= settings.maxBacktracks; ++attempt) {
        const std::optional<SearchReport> report = SearchInFork(settings, chosen, bans);
        if (!report) {
            log += "level " + std::to_string(settings.level) + ": the search process failed\n";
            return std::nullopt;
        }
        if (report->outcome == Outcome::WIN) return report->keys;
        if (report->outcome == Outcome::FAILED) {
            log += "level " + std::to_string(settings.level) + ": the level never started playing\n";
            return std::nullopt;
        }
        if (settings.onDeadEnd) settings.onDeadEnd(report->keys);
        // Back up: ban the choice before the dead end, and earlier ones when a step has no
        // choice left.
        chosen = report->actions;
        int k = std::min(report->stuckStep, static_cast<int>(chosen.size()));
        // A place that keeps trapping the search is usually decided earlier: back up further.
        constexpr int PATIENCE = 12, FURTHER = 4;
        if (++deadEnds[k] > PATIENCE) k = std::max(1, k - FURTHER * (deadEnds[k] / PATIENCE));
        while (k > 0) {
            const int step = k - 1;
            for (auto it = bans.begin(); it != bans.end();) it = it->first > step ? bans.erase(it) : std::next(it);
            bans[step].insert(chosen[static_cast<size_t>(step)]);
            chosen.resize(static_cast<size_t>(step));
            if (bans[step].size() < ACTIONS.size()) break;
            --k;
        }
        if (k == 0) {
            log += "level " + std::to_string(settings.level) + ": no way through found\n";
            return std::nullopt;
        }
        log += "level " + std::to_string(settings.level) + ": backing up to step " + std::to_string(k - 1) + " (" +
               std::to_string(report->keys.size()) + " frames tried)\n";
    }
    log += "level " + std::to_string(settings.level) + ": gave up after " + std::to_string(settings.maxBacktracks) +
           " backtracks\n";
    return std::nullopt;
}
