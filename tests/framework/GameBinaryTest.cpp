#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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
