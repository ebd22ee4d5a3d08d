#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.hpp"

namespace {
struct GameRun {
    int exitCode = -1;
    std::string output;
};

// Runs the game binary with the arguments; stderr is folded into the output.
GameRun RunGame(const std::string& args) {
    GameRun run;
    const std::string command = std::string(BRICKLANDS_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}  // namespace

TEST(GameBinary, HeadlessSplashReachesHomeAndExits) {
    TempDir data;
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
    GameRun level = RunGame("--headless --frames=5 --level=3 --log-file=" + log.string() + " --data-dir=" + dir.path().string());
    EXPECT_EQ(level.exitCode, 0) << level.output;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(std::regex_search(text.str(), std::regex(R"(\[\d+\.\d{3}\] \[info\] Scene loaded: GAME \(frame 0\))"))) << text.str();
    EXPECT_EQ(RunGame("--headless=yes").exitCode, 2);

    struct Case {
        const char* what;
        std::string command;
        const char* says;
    };
    const std::string data = " --data-dir " + dir.path().string();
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
        EXPECT_EQ(out.rfind(c.says, 0), 0u) << c.what << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": one line, not " << out;
    }
}

TEST(GameBinary, RecordsAnAttemptAndRefusesBrokenOrForeignReplays) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    const std::string file = (dir.path() / "attempt.replay").string();
    ASSERT_EQ(RunGame("--headless --frames 20 --scene GAME --level 2 --record " + file + data).exitCode, 0);
    EXPECT_EQ(RunGame("--headless --scene GAME --level 2 --replay " + file + data).exitCode, 1) << "played, not won";
    GameRun foreign = RunGame("--headless --scene GAME --level 5 --replay " + file + data);
    EXPECT_EQ(foreign.exitCode, 2);
    EXPECT_NE(foreign.output.find("is of level 2, not 5"), std::string::npos) << foreign.output;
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
    EXPECT_NE(unknown.output.find("DialogLevelComplete"), std::string::npos) << "the names are listed";
}
