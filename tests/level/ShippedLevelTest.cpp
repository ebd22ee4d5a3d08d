#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/tilemap/Tilemap.hpp"
#include "game/GameComponents.hpp"
#include "game/world/Level.hpp"
#include "level/LevelTestSetup.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

const std::filesystem::path SOURCE = BRICKLANDS_SOURCE_DIR;

std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(SOURCE / "assets/levels")) {
        if (e.path().extension() == ".tmj") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every shipped level builds: the hero and the castle are there, the ground is solid, and the only
// complaints may be about level object templates that are not written yet.
TEST(ShippedLevelTest, EveryLevelBuildsWithPlayerCastleAndGround) {
    SetUpLevelLoading();
    RegisterGameComponents();  // the templates carry the game's behaviours
    Resources::SetRoot(SOURCE / "assets");
    PrefabLoader::ClearCache();
    const auto levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const auto& file : levels) {
        SCOPED_TRACE(file.filename().string());
        Runtime runtime;
        LogCapture log;
        GameObject* level = PrefabLoader::Instantiate("Prefabs/Levels/" + file.stem().string());
        runtime.Step();
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->GetComponent<Level>(), nullptr);
        EXPECT_NE(runtime.Find("Player"), nullptr);
        EXPECT_NE(runtime.Find("Castle"), nullptr);
        EXPECT_FALSE(runtime.FindObjectsOfType<BoxCollider2D>().empty());
        EXPECT_FALSE(runtime.FindObjectsOfType<Tilemap>().empty());
        for (const std::string& line : log.lines()) {
            const bool templateMissing = line.find("LevelObjects/") != std::string::npos;
            EXPECT_TRUE(templateMissing) << line;
        }
    }
    Resources::SetRoot({});
    PrefabLoader::ClearCache();
}

// Tiled's own renderer opens our maps and tilesets (the Debian package "tiled").
TEST(ShippedLevelTest, TiledRendersTheFixtureAndTheShippedLevels) {
    if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tmxrasterizer not installed (apt-get install tiled); Tiled's check of the level files skipped";
    }
    TempDir out;
    auto files = ShippedLevels();
    files.push_back(SOURCE / "tests/fixtures/levels/Fixture.tmj");
    for (const auto& file : files) {
        const auto png = out.path() / (file.stem().string() + ".png");
        const std::string command = "QT_QPA_PLATFORM=offscreen tmxrasterizer '" + file.string() + "' '" + png.string() +
                                    "' > '" + out.path().string() + "/log.txt' 2>&1";
        const int rc = std::system(command.c_str());
        std::ifstream logFile(out.path() / "log.txt");
        const std::string said((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rc, 0) << file << ": " << said;
        EXPECT_TRUE(std::filesystem::exists(png) && std::filesystem::file_size(png) > 0) << file;
    }
}

}  // namespace
