#include "app/ReplayPlanner.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/LevelRun.hpp"
#include "engine/input/Input.hpp"
#include "game/data/GameManager.hpp"
#include "game/enemy/Boss.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"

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

using Trial = ReplayPlanner::Trial;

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

// Where the run stands: how it ended, and the way the hero made.
Trial Judged(const LevelRun& run) {
    engine::Vec2 hero;
    const double way = run.HeroPosition(hero) ? Reach(hero) : 0;
    switch (run.end()) {
        case LevelRun::End::WIN: return {Trial::End::WON, way};
        case LevelRun::End::GAME_OVER:
        case LevelRun::End::TIMEOUT: return {Trial::End::DEAD, way};
        case LevelRun::End::NONE: break;
    }
    return {Trial::End::ALIVE, way};
}

// The pattern, then the continuation, played in a forked copy of the run.
void AddTrial(ForkedWork::Batch& batch, LevelRun& run, const Pattern& action, const Continuation& continuation,
              int segment, int lookahead, std::function<void(const Trial&)> done) {
    batch.Add(
        [&] {
            for (int f = 0; f < segment && run.end() == LevelRun::End::NONE; ++f) run.Step(action.Keys(f));
            for (int f = 0; f < continuation.wait && run.end() == LevelRun::End::NONE; ++f) run.Step(0);
            for (int f = 0; f < lookahead && run.end() == LevelRun::End::NONE; ++f) {
                run.Step(continuation.then.Keys(f));
            }
            // Time spent standing counts as the way a running hero would have made meanwhile, so
            // waiting wins only over ways that die.
            constexpr double RUN_SPEED = 5.0 / 60.0;  // units per frame
            Trial trial = Judged(run);
            trial.way -= RUN_SPEED * continuation.wait;
            return trial.Encode();
        },
        [done = std::move(done)](const ForkedWork::Ending& ending) { done(Trial::Decode(ending)); });
}

// A whole sequence of patterns, a step each, played in a forked copy of the run.
void AddRollout(ForkedWork::Batch& batch, LevelRun& run, const std::vector<int>& actions, int segment,
                std::function<void(const Trial&)> done) {
    batch.Add(
        [&] {
            for (int a : actions) {
                for (int f = 0; f < segment && run.end() == LevelRun::End::NONE; ++f) {
                    run.Step(ACTIONS[static_cast<size_t>(a)].Keys(f));
                }
            }
            // Where the sequence leaves the hero must hold: a jump into a pit ends alive.
            constexpr int SETTLE_FRAMES = 30;
            for (int f = 0; f < SETTLE_FRAMES && run.end() == LevelRun::End::NONE; ++f) run.Step(0);
            return Judged(run).Encode();
        },
        [done = std::move(done)](const ForkedWork::Ending& ending) { done(Trial::Decode(ending)); });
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
std::vector<Trial> Judge(LevelRun& run, const std::vector<int>& candidates, size_t continuations,
                         const ReplayPlanner::Settings& s) {
    std::vector<Trial> values(candidates.size());
    ForkedWork::Batch batch(s.parallel);
    for (size_t c = 0; c < candidates.size(); ++c) {
        for (size_t k = 0; k < continuations; ++k) {
            AddTrial(batch, run, ACTIONS[static_cast<size_t>(candidates[c])], CONTINUATIONS[k], s.segmentFrames,
                     s.lookaheadFrames, [&values, c](const Trial& trial) { values[c] = std::max(values[c], trial); });
        }
    }
    batch.Finish();
    return values;
}

// The best pattern here and its value: the forward-going ones with the simple continuations
// first, everything when those all die or get nowhere beyond `x`.
std::pair<int, Trial> Choose(LevelRun& run, const std::vector<int>& candidates, double x,
                             const ReplayPlanner::Settings& s) {
    auto best = [&](const std::vector<int>& among, size_t continuations) {
        const std::vector<Trial> values = Judge(run, among, continuations, s);
        const auto pick = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        return std::pair<int, Trial>{among[pick], values[pick]};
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
        if (quick.second.Beyond(x + PROGRESS)) return quick;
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
    std::vector<Trial> values(rollouts.size());
    ForkedWork::Batch batch(s.parallel);
    for (size_t r = 0; r < rollouts.size(); ++r) {
        AddRollout(batch, run, rollouts[r], s.segmentFrames, [&values, r](const Trial& trial) { values[r] = trial; });
    }
    batch.Finish();
    const auto best = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    if (!values[best].Beyond(beyond)) return std::nullopt;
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
        const bool noWayOn = !value.Beyond(here + EXPLORE_GAIN);
        const bool stalling = step - bestStep >= EXPLORE_AFTER_STEPS;
        if (noWayOn || stalling) {
            std::mt19937 random(static_cast<std::uint32_t>(s.seed * 7919 + static_cast<std::uint64_t>(step) * 104729 +
                                                           static_cast<std::uint64_t>(bans.size())));
            // Beyond where the best pattern leaves the hero (when it lives), or beyond the best
            // way made since the search last got on.
            const double reached = value.end == Trial::End::ALIVE ? value.way : here;
            const double beyond = (noWayOn ? std::max(here, reached) : std::max(here, best)) + EXPLORE_GAIN;
            if (auto sequence = Explore(run, candidates, beyond, random, s)) {
                steps = std::move(*sequence);
            } else if (!value.Lives()) {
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
            constexpr std::array<const char*, 4> ENDS{"failed", "dead", "alive", "won"};
            std::fprintf(stderr, "level %d: step %d frame %lld x %.1f y %.1f pattern %d %s %.1f state %d hero %d\n",
                         s.level, step, run.frames(), x, hero.y, action, ENDS[static_cast<size_t>(value.end)], value.way,
                         game ? static_cast<int>(game->state) : -1, p ? static_cast<int>(p->state) : -1);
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

// A search's report as the text its copy sends back: "outcome stuckStep", then the count and the
// values of the chosen patterns, then those of the keys of every frame.
std::string Encode(const SearchReport& r) {
    std::ostringstream out;
    out << static_cast<int>(r.outcome) << ' ' << r.stuckStep << ' ' << r.actions.size();
    for (int a : r.actions) out << ' ' << a;
    out << ' ' << r.keys.size();
    for (std::uint32_t k : r.keys) out << ' ' << k;
    return out.str();
}

std::optional<SearchReport> DecodeSearch(const ForkedWork::Ending& ending) {
    if (!ending.completed) return std::nullopt;
    std::istringstream in(ending.text);
    SearchReport r;
    int outcome = -1;
    size_t count = 0;
    if (!(in >> outcome >> r.stuckStep >> count) || outcome < 0 || outcome > static_cast<int>(Outcome::FAILED)) {
        return std::nullopt;
    }
    // Every number takes at least two characters of the text.
    const size_t most = ending.text.size() / 2;
    r.outcome = static_cast<Outcome>(outcome);
    r.actions.resize(std::min(count, most));
    for (int& a : r.actions) in >> a;
    if (count > most || !(in >> count) || count > most) return std::nullopt;
    r.keys.resize(count);
    for (std::uint32_t& k : r.keys) in >> k;
    if (!in || !(in >> std::ws).eof()) return std::nullopt;
    return r;
}

// Runs one search in a forked copy of this (still untouched) process, so that every search
// starts from the same fresh game; nothing, and how the copy ended in `how`, when it failed.
std::optional<SearchReport> SearchInFork(const ReplayPlanner::Settings& s, const std::vector<int>& chosen,
                                         const std::map<int, std::set<int>>& bans, std::string& how) {
    std::optional<SearchReport> report;
    ForkedWork::Batch batch(1);
    batch.Add([&] { return Encode(Search(s, chosen, bans)); },
              [&](const ForkedWork::Ending& ending) {
                  report = DecodeSearch(ending);
                  how = ending.completed ? "its report cannot be read" : ending.how;
              });
    batch.Finish();
    return report;
}

}  // namespace

std::string ReplayPlanner::Trial::Encode() const {
    // The shortest text that reads back as the very same number.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, way);
    return std::to_string(static_cast<int>(end)) + ' ' + std::string(buffer, written.ptr);
}

ReplayPlanner::Trial ReplayPlanner::Trial::Decode(const ForkedWork::Ending& ending) {
    const std::string& text = ending.text;
    Trial trial;
    if (!ending.completed || text.size() < 3 || text[1] != ' ' || text[0] < '0' + static_cast<int>(End::DEAD) ||
        text[0] > '0' + static_cast<int>(End::WON)) {
        return {};
    }
    const char* last = text.data() + text.size();
    const auto read = std::from_chars(text.data() + 2, last, trial.way);
    if (read.ec != std::errc() || read.ptr != last) return {};
    trial.end = static_cast<End>(text[0] - '0');
    return trial;
}

std::optional<std::vector<std::uint32_t>> ReplayPlanner::Plan(const Settings& settings, std::string& log) {
    std::vector<int> chosen;
    std::map<int, std::set<int>> bans;
    std::map<int, int> deadEnds;  // how often a search ended stuck at each step
    for (int attempt = 0; attempt <= settings.maxBacktracks; ++attempt) {
        std::string how;
        const std::optional<SearchReport> report = SearchInFork(settings, chosen, bans, how);
        if (!report) {
            log += "level " + std::to_string(settings.level) + ": the search process failed (" + how + ")\n";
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
