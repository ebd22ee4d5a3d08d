#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/LevelVerifier.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/platform/Platform.hpp"

namespace {
namespace fs = std::filesystem;
const fs::path SOURCE = BRICKLANDS_SOURCE_DIR;

// The committed result line of each level ("level N: ...").
std::map<int, std::string> CommittedResults() {
    std::map<int, std::string> lines;
    std::ifstream in(SOURCE / "replays/results.txt");
    for (std::string line; std::getline(in, line);) {
        int level = 0;
        if (std::sscanf(line.c_str(), "level %d:", &level) == 1) lines[level] = line;
    }
    return lines;
}
}  // namespace

// Attempts share nothing but the process: replays played one after another in it, the same level
// again or another, end exactly as each does in a fresh process (the level check's committed lines).
TEST(LevelRunInProcess, AttemptAfterAttemptGivesTheLinesOfFreshProcesses) {
    engine::Resources::SetRoot(SOURCE / "assets");
    engine::Platform::SetDevelopmentBuild(false);
    const std::map<int, std::string> committed = CommittedResults();
    // A plain win, a boss level and a level won with fire, twice and once more in a row.
    const int levels[] = {2, 10, 5, 2, 10, 5, 5};
    for (int level : levels) {
        const fs::path file = SOURCE / "replays" / ("Level" + std::to_string(level) + ".replay");
        std::string error;
        const auto recording = engine::InputRecording::Load(file, error);
        ASSERT_TRUE(recording) << file << ": " << error;
        ASSERT_TRUE(committed.count(level)) << "no committed line for level " << level;
        EXPECT_EQ(LevelVerifier::Play(*recording), committed.at(level));
    }
    engine::Resources::SetRoot({});
}
