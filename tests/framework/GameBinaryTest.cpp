/*
 * Runs the built game as a separate process and judges it from outside: by exit code, output and
 * the files it leaves. Most tests go through RunGame, which takes a command line and returns code
 * and text; the signal test forks for itself because it needs the process id. Exit code 0 means a
 * clean run, 1 that the game could not run or a replay was not won, and 2 that the request was
 * refused. Temporary data folders keep the runs apart from each other.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

namespace {
struct GameRun {
    // Stays -1 when the command could not be launched or ended by a signal.
    int exitCode = -1;
    std::string output;
};

// Runs the game binary with the arguments; stderr is folded into the output.
GameRun RunGame(const std::string& args) {
    GameRun run;
    // The line goes through the shell, which splits and unquotes it; that is how a test can pass
    // an empty argument as \"\".
    const std::string command = std::string(BRICKLANDS_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    // Called after the output has been read to its end, so the child cannot be stuck on a full
    // pipe. It waits for the child and returns a wait status, which still has to be unpacked.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}  // namespace

TEST(GameBinary, HeadlessSplashReachesHomeAndExits) {
    TempDir data;
    // The change to HOME is expected at frame 181, so 200 frames leave a small margin.
    GameRun run = RunGame("--headless --frames 200 --scene SPLASH --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Start-up: AppConfig.InitAppConfig"), std::string::npos);
    EXPECT_NE(run.output.find("Scene loaded: SPLASH (frame 0)"), std::string::npos);
    EXPECT_NE(run.output.find("Scene loaded: HOME (frame 181)"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.db"));
}

TEST(GameBinary, CommandLineErrorsAndHelp) {
    GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--scene", "--data-dir", "--dev", "--log-level", "--replay"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(RunGame("--frames lots").exitCode, 2);
    EXPECT_EQ(RunGame("--scene NOWHERE").exitCode, 2);
    EXPECT_EQ(RunGame("--bogus").exitCode, 2);
}

// What a player or a packager runs first: the version, options written with '=', a log file with
// timed lines, and, where the game cannot run, one line saying why and a failing status.
TEST(GameBinary, AnswersVersionTakesOptionEqualsValueAndStopsClearlyWithoutAssetsOrDisplay) {
    GameRun version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "bricklands " BRICKLANDS_VERSION "\n");

    TempDir dir;
    const auto log = dir.path() / "run.log";
    // No scene is named: the level alone makes GAME the first scene, as the log line below shows.
    GameRun level = RunGame("--headless --frames=5 --level=3 --log-file=" + log.string() + " --data-dir=" + dir.path().string());
    EXPECT_EQ(level.exitCode, 0) << level.output;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(std::regex_search(text.str(), std::regex(R"(\[\d+\.\d{3}\] \[info\] Scene loaded: GAME \(frame 0\))"))) << text.str();
    // A switch that takes no value refuses one.
    EXPECT_EQ(RunGame("--headless=yes").exitCode, 2);

    struct Case {
        const char* what;
        std::string command;
        const char* says;
    };
    const std::string data = " --data-dir " + dir.path().string();
    // The variables are set in front of the binary, for that one command. RunGame puts the binary
    // first, so the commands are built and run here.
    for (const Case& c : {Case{"no assets", "BRICKLANDS_ASSETS=" + (dir.path() / "none").string() + " " + BRICKLANDS_BINARY +
                                                " --headless --frames 5" + data,
                               "bricklands: cannot read the game's assets: "},
                          Case{"no display", std::string("SDL_VIDEODRIVER=nowhere ") + BRICKLANDS_BINARY + " --frames 5" + data,
                               "bricklands: cannot open a window: no display"}}) {
        FILE* pipe = popen((c.command + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 4096> buffer{};
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what << ": " << out;
        // Searching backwards from position 0 can match only there, so this asks whether the
        // output starts with the text.
        EXPECT_EQ(out.rfind(c.says, 0), 0u) << c.what << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": one line, not " << out;
    }
}

TEST(GameBinary, RecordsAnAttemptAndRefusesBrokenOrForeignReplays) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    const std::string file = (dir.path() / "attempt.replay").string();
    // The remaining checks need this file, so a failed recording ends the test.
    ASSERT_EQ(RunGame("--headless --frames 20 --scene GAME --level 2 --record " + file + data).exitCode, 0);
    // Code 1 and not 2: the replay was accepted and played, but twenty frames do not win the
    // level.
    EXPECT_EQ(RunGame("--headless --scene GAME --level 2 --replay " + file + data).exitCode, 1) << "played, not won";
    GameRun foreign = RunGame("--headless --scene GAME --level 5 --replay " + file + data);
    EXPECT_EQ(foreign.exitCode, 2);
    EXPECT_NE(foreign.output.find("is of level 2, not 5"), std::string::npos) << foreign.output;
    // The two heading lines, as in the shipped Level1.replay, take 28 bytes, so 40 keeps them
    // whole and breaks off in what follows.
    std::filesystem::resize_file(file, 40);
    GameRun cut = RunGame("--headless --scene GAME --level 2 --replay " + file + data);
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_EQ(RunGame("--headless --scene GAME --replay " + (dir.path() / "none").string() + data).exitCode, 2);
}

TEST(GameBinary, OpensADialogByNameOverTheFirstScene) {
    TempDir dir;
    const std::string picture = (dir.path() / "shop.png").string();
    GameRun shop = RunGame("--headless --dev --log-level debug --scene HOME --dialog DialogShop --frames 30 --screenshot " + picture +
                           " --data-dir " + dir.path().string());
    EXPECT_EQ(shop.exitCode, 0) << shop.output;
    EXPECT_NE(shop.output.find("currentDialog.ShowDialog: DialogShop"), std::string::npos) << shop.output;
    EXPECT_TRUE(std::filesystem::exists(picture));
    GameRun unknown = RunGame("--headless --dialog DialogNowhere --frames 1");
    EXPECT_EQ(unknown.exitCode, 2);
    // The refusal names the dialogs that do exist; one of them is looked for as a sample.
    EXPECT_NE(unknown.output.find("DialogLevelComplete"), std::string::npos) << "the names are listed";
}

// What the game does not have is refused with exit code 2 before anything is played or stored.
TEST(GameBinary, RefusesLevelsItDoesNotHaveAndAnEmptyDataFolder) {
    TempDir dir;
    std::ifstream source(std::string(BRICKLANDS_SOURCE_DIR) + "/replays/Level1.replay");
    const std::string replay((std::istreambuf_iterator<char>(source)), {});
    // The splice below counts on this exact heading, so the test stops if it is different.
    ASSERT_EQ(replay.rfind("bricklands-replay 1\nlevel 1\n", 0), 0u);
    struct Case {
        std::string args;
        std::string says;
    };
    std::vector<Case> cases = {
        {"--headless --frames 5 --level 81", "the game has no level 81"},
        {"--headless --frames 5 --level 0", "at least 1"},
        {"--headless --frames 5 --data-dir \"\"", "--data-dir needs a folder"},
    };
    for (const char* level : {"0", "999"}) {
        const std::filesystem::path file = dir.path() / (std::string("Level") + level + ".replay");
        // The first line fills positions 0 to 19, so the search from 20 finds the end of "level
        // 1". What is kept starts with that line break: the heading names the new level and the
        // rest of the recording is unchanged.
        std::ofstream(file) << "bricklands-replay 1\nlevel " << level << replay.substr(replay.find('\n', 20));
        cases.push_back({"--headless --replay " + file.string(), "which the game does not have"});
    }
    for (const Case& c : cases) {
        TempDir data;
        // The case about an empty folder brings its own --data-dir, so none is added to it.
        GameRun run = RunGame(c.args + (c.args.find("--data-dir") == std::string::npos ? " --data-dir " + data.path().string() : ""));
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.db")) << c.args;
    }
}

// A second game on a data folder in use says so and leaves the folder alone.
TEST(GameBinary, ASecondGameOnOneDataFolderIsRefused) {
    TempDir dir;
    // The test itself plays the first game by holding the lock file.
    const int held = open((dir.path() / "bricklands.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    GameRun second = RunGame("--headless --frames 5 --scene HOME --data-dir " + dir.path().string());
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("another Bricklands is using " + dir.path().string()), std::string::npos) << second.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db")) << "nothing touched";
    // Closing releases the lock but leaves the file, so the next run shows that the lock counts
    // and not the file's presence.
    close(held);
    GameRun alone = RunGame("--headless --frames 5 --scene HOME --data-dir " + dir.path().string());
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
}

// SIGTERM and SIGINT end a headless run as closing the window ends a windowed one: cleanly, with
// what was played saved. SIGUSR1 before them only asks for the frames played so far.
TEST(GameBinary, AHeadlessRunTellsItsFramesOnSigusr1AndEndsCleanlyOnSigtermAndSigint) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        // Forked and executed without a shell, so that child is the game's own process id and the
        // signals reach the game. No frame count is given, so it runs until it is told to stop.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Both streams go into the one pipe, so log lines and messages arrive together.
            dup2(out[1], STDERR_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(BRICKLANDS_BINARY, BRICKLANDS_BINARY, "--headless", "--scene", "HOME", "--data-dir", dir.path().c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves without running the test program's own
            // exit handlers in the copy.
            _exit(127);
        }
        // The pipe reports its end only when every write end is closed; with this one open the
        // reads below would wait forever.
        close(out[1]);
        // Running until told: the signal comes once the home screen is there.
        std::string output;
        std::array<char, 4096> buffer{};
        // The whole output so far is searched, since one read may end in the middle of a line. If
        // the game dies early the read returns 0 and the check after the loop reports it.
        while (output.find("Scene loaded: HOME") == std::string::npos) {
            const ssize_t n = read(out[0], buffer.data(), buffer.size());
            if (n <= 0) break;
            output.append(buffer.data(), static_cast<size_t>(n));
        }
        ASSERT_NE(output.find("Scene loaded: HOME"), std::string::npos) << output;
        // Asked how far it is, it says so and plays on.
        kill(child, SIGUSR1);
        // The line break is part of the pattern, so a number cut in two by a read is not taken for
        // the whole count.
        const std::regex counts(R"(Running: (\d+) frames\n)");
        std::smatch said;
        while (!std::regex_search(output, said, counts)) {
            const ssize_t n = read(out[0], buffer.data(), buffer.size());
            if (n <= 0) break;
            output.append(buffer.data(), static_cast<size_t>(n));
        }
        ASSERT_FALSE(said.empty()) << output;
        // The match points into output, so it must be used before the next append, which may move
        // the text.
        EXPECT_GT(std::stoll(said[1]), 0);
        kill(child, sig);
        // Read to the end before waiting, so that the game's last lines are kept and it cannot
        // block on a full pipe.
        ssize_t n = 0;
        while ((n = read(out[0], buffer.data(), buffer.size())) > 0) output.append(buffer.data(), static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // False if the signal's default action killed the process, which is what a game without
        // its own handling would show.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself\n" << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        EXPECT_NE(output.find("Stopped after"), std::string::npos) << output;
        sqlite3* db = nullptr;
        // Opened after the process has ended, so a row found here was really written out by the
        // run.
        ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'pref_time_install'", -1, &stmt, nullptr);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << "the start-up's first save is in the file";
        // The statement goes first: sqlite3_close refuses a connection that still has one open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}
