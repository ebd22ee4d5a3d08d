#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/input/InputRecording.hpp"
#include "engine/render/PngImage.hpp"
#include "game/player/HeroFeel.hpp"
#include "support/TempDir.hpp"

namespace {
namespace fs = std::filesystem;

const fs::path SOURCE = BRICKLANDS_SOURCE_DIR;

// The game's assets with the small replay levels in place of levels 1 and 2: a flat run to the
// flag, and the same run with a pit before the flag.
class FixtureAssets {
public:
    FixtureAssets() {
        for (const auto& entry : fs::directory_iterator(SOURCE / "assets")) {
            const std::string name = entry.path().filename().string();
            const fs::path to = dir_.path() / name;
            if (name == "levels") {
                fs::create_directories(to);
                fs::copy_file(SOURCE / "tests/fixtures/levels/replay/Run.tmj", to / "Level1.tmj");
                fs::copy_file(SOURCE / "tests/fixtures/levels/replay/Pit.tmj", to / "Level2.tmj");
            } else if (name == "music" || name == "sounds") {
                fs::create_directory_symlink(entry.path(), to);  // big, and read as plain files
            } else {
                fs::copy(entry.path(), to, fs::copy_options::recursive);  // level files may only reach inside
            }
        }
    }
    const fs::path& root() const { return dir_.path(); }

private:
    TempDir dir_;
};

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output only
    std::string log;  // standard error
};

// The centres of the right and jump pads as the level scene lays them out (reference screen pixels).
constexpr engine::Vec2 RIGHT_PAD{340, 200};
constexpr engine::Vec2 JUMP_PAD{1280 - 120, 190};

class ReplayTest : public ::testing::Test {
protected:
    GameRun Game(const std::string& args) {
        GameRun run;
        const fs::path errors = scratch.path() / "stderr.txt";
        const std::string command = "BRICKLANDS_ASSETS=" + assets.root().string() + " " + BRICKLANDS_BINARY + " " + args +
                                    " 2>" + errors.string();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer{};
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        run.log = text.str();
        return run;
    }
    // A replay of level `level`: the right pad held from `holdFrom` for `frames` frames in all, with
    // a jump tapped every `jumpEvery` frames (0: never).
    fs::path Attempt(const std::string& name, int level, long long frames, long long holdFrom, long long jumpEvery) {
        engine::InputRecording r;
        r.level = level;
        r.seed = 1234;
        r.frames = frames;
        r.changes.push_back({0, 0, {}});
        using Type = engine::PointerEvent::Type;
        if (holdFrom < frames) r.changes.push_back({holdFrom, 0, {{Type::Down, 0, RIGHT_PAD}}});
        for (long long f = holdFrom + jumpEvery; jumpEvery > 0 && f + 20 < frames; f += jumpEvery) {
            r.changes.push_back({f, 0, {{Type::Down, 1, JUMP_PAD}}});
            r.changes.push_back({f + 20, 0, {{Type::Up, 1, JUMP_PAD}}});
        }
        const fs::path file = scratch.path() / (name + ".replay");
        EXPECT_TRUE(r.Save(file));
        return file;
    }
    GameRun Replay(const fs::path& file, const std::string& more = "") {
        return Game("--headless --replay " + file.string() + " " + more);
    }

    TempDir scratch;
    FixtureAssets assets;
};

// The hero waits out the get-ready banner, then runs right and jumps now and then.
constexpr long long HOLD_FROM = 4 * 60;

TEST_F(ReplayTest, AnAttemptEndsInAWinOrAGameOverAndSaysSoOnOneLine) {
    // Jumping now and then clears the flag's foot and reaches the pole; running flat into the
    // pit is a fall.
    struct Case {
        int level;
        long long jumpEvery;
        const char* pattern;
        int exitCode;
    };
    for (const Case& c :
         {Case{1, 45, R"(level 1: WIN score [1-9][0-9]* coins 0 stars 2 frames [0-9]+ kills [0-9]+ bullets 0)", 0},
          Case{2, 0, R"(level 2: GAME_OVER score 0 coins 0 stars 0 frames [0-9]+ kills 0 bullets 0)", 1}}) {
        SCOPED_TRACE(c.level);
        const GameRun run =
            Replay(Attempt("run", c.level, 30 * 60, HOLD_FROM, c.jumpEvery), "--level " + std::to_string(c.level));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.log;
        EXPECT_TRUE(std::regex_match(run.out, std::regex(std::string(c.pattern) + "\n"))) << run.out << run.log;
    }
}

TEST_F(ReplayTest, TheLevelTimerOrTheEndOfTheInputsIsATimeout) {
    // Nobody touches anything: ten seconds after the last recorded frame the replay gives up.
    const GameRun idle = Replay(Attempt("idle", 1, 60, 60, 0));
    EXPECT_EQ(idle.exitCode, 1) << idle.log;
    EXPECT_EQ(idle.out, "level 1: TIMEOUT score 0 coins 0 stars 0 frames 660 kills 0 bullets 0\n") << idle.log;

    // A hero who stands still through the level's 250 seconds.
    const long long levelTime = 250 * 60;
    const GameRun waited = Replay(Attempt("wait", 1, levelTime + 10 * 60, levelTime + 10 * 60, 0));
    EXPECT_EQ(waited.exitCode, 1) << waited.log;
    std::smatch frames;
    ASSERT_TRUE(std::regex_match(waited.out, frames,
                                 std::regex("level 1: TIMEOUT score 0 coins 0 stars 0 frames ([0-9]+) kills 0 bullets 0\n")))
        << waited.out;
    EXPECT_GT(std::stoll(frames[1]), levelTime);
    EXPECT_LT(std::stoll(frames[1]), levelTime + 10 * 60) << "ended by the timer, not by the inputs";
}

TEST_F(ReplayTest, TheSameInputsPlayTheSameWay) {
    const fs::path file = Attempt("jumpy", 1, 30 * 60, HOLD_FROM, 40);
    const GameRun first = Replay(file);
    const GameRun second = Replay(file);
    EXPECT_EQ(first.exitCode, 0) << first.out << first.log;
    EXPECT_EQ(first.out, second.out);
    // Watching it (a frame drawn for the picture) does not change how it plays.
    const GameRun watched = Replay(file, "--screenshot " + (scratch.path() / "end.png").string());
    EXPECT_EQ(watched.out, first.out) << watched.log;
}

// A recording keeps every frame of the attempt up to its end, here the level timer running out on
// a hero left alone, and a replay of it ends on the same frame.
TEST_F(ReplayTest, ARecordingEndsWithItsAttempt) {
    const fs::path file = scratch.path() / "recorded.replay";
    const GameRun recording = Game("--headless --level 2 --seed 77 --record " + file.string());
    ASSERT_EQ(recording.exitCode, 0) << recording.log;
    std::string error;
    auto recorded = engine::InputRecording::Load(file, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->level, 2);
    EXPECT_EQ(recorded->seed, 77u);
    EXPECT_EQ(recorded->feel, HeroFeel::On().ToRecorded()) << "played with the hero's default feel, and says so";
    EXPECT_GT(recorded->frames, 250 * 60);
    EXPECT_EQ(Replay(file).out,
              "level 2: TIMEOUT score 0 coins 0 stars 0 frames " + std::to_string(recorded->frames) + " kills 0 bullets 0\n");
}
}  // namespace

TEST_F(ReplayTest, TheLevelCheckPassesWonReplaysAndFailsBrokenOnes) {
    // Level 1 won, level 2 a file cut short, level 3 a replay of another level, level 5 a replay
    // of a level file that is not there; no replay for the others (a level without its replay
    // fails).
    const fs::path replays = scratch.path() / "replays";
    fs::create_directories(replays);
    fs::copy_file(Attempt("won", 1, 30 * 60, HOLD_FROM, 45), replays / "Level1.replay");
    {
        std::ifstream in(Attempt("cut", 2, 30 * 60, HOLD_FROM, 45));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(replays / "Level2.replay") << text.substr(0, text.size() / 2);
    }
    fs::copy_file(Attempt("other", 4, 60, 60, 0), replays / "Level3.replay");
    fs::copy_file(Attempt("no level", 5, 60, 60, 0), replays / "Level5.replay");

    const GameRun check = Game("--verify-levels --replays " + replays.string());
    EXPECT_EQ(check.exitCode, 1) << check.log;
    std::vector<std::string> lines;
    std::istringstream out(check.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 81u) << check.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("level 1: WIN score [0-9]+ coins 0 stars 2 frames [0-9]+ kills [0-9]+ bullets 0"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("level 2: FAILED .*Level2.replay: .*"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("level 3: FAILED .*Level3.replay is of level 4"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("level 4: FAILED no replay .*Level4.replay"))) << lines[3];
    // A level that does not win gives the first error the game logged on the way.
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("level 5: UNFINISHED .* \\(.*Level5.*\\)"))) << lines[4];
    EXPECT_EQ(lines[80], "1 passed, 79 failed");
}

TEST_F(ReplayTest, ALevelOverviewIsTheWholeLevelInOnePicture) {
    const fs::path picture = scratch.path() / "overview.png";
    const GameRun run = Game("--level 1 --level-overview " + picture.string());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    engine::PngImage image;
    ASSERT_TRUE(image.Load(picture));
    // The flat run is 40 tiles (46 units as the session draws it) by 15: a screen shows the 15
    // rows and 26.7 units of them, so two screens side by side.
    EXPECT_EQ(image.height(), 720);
    EXPECT_EQ(image.width(), 2 * 1280);
    EXPECT_GT(image.DistinctColours(), 8) << "the level's tiles and objects, not an empty sky";
    EXPECT_FALSE(fs::exists(scratch.path() / "overview.part0.png")) << "the stretches are cleaned up";

    EXPECT_EQ(Game("--level-overview " + picture.string()).exitCode, 2) << "which level?";
}

TEST_F(ReplayTest, ThePlannerFindsAWayOverThePitAndItsReplayWins) {
    // Running flat into the pit is a fall (see above); the planner has to jump it.
    const fs::path planned = scratch.path() / "planned.replay";
    const std::string command = "BRICKLANDS_ASSETS=" + assets.root().string() + " " + BRICKLANDS_PLANNER +
                                " --level 2 --parallel 2 --out " + planned.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string said;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) said.append(buffer.data(), n);
    ASSERT_EQ(pclose(pipe), 0) << said;
    std::string error;
    const auto recording = engine::InputRecording::Load(planned, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->feel, HeroFeel::On().ToRecorded()) << "planned with the default feel, and says so";
    const GameRun replay = Replay(planned);
    EXPECT_EQ(replay.exitCode, 0) << replay.log;
    EXPECT_TRUE(std::regex_match(replay.out, std::regex("level 2: WIN score [0-9]+ coins 0 stars 2 frames [0-9]+ kills [0-9]+ bullets 0\n")))
        << replay.out;
}
