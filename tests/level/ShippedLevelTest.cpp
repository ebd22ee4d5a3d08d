#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/ParallaxLayer.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/TilemapRenderer.hpp"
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

// Every shipped level puts its theme's backdrop behind the play: a far and a near parallax layer
// of that theme's pictures, at different speeds, drawn before the tiles; the six themes all occur;
// the backdrop goes with the level.
TEST(ShippedLevelTest, EveryLevelShowsItsThemesFarAndNearLayersBehindThePlay) {
    SetUpLevelLoading();
    RegisterGameComponents();
    Resources::SetRoot(SOURCE / "assets");
    PrefabLoader::ClearCache();
    SpriteAtlas::ResetGlobal();
    std::set<std::string> themes;
    for (const auto& file : ShippedLevels()) {
        SCOPED_TRACE(file.filename().string());
        Runtime runtime;
        LogCapture log;
        GameObject* level = PrefabLoader::Instantiate("Prefabs/Levels/" + file.stem().string());
        ASSERT_NE(level, nullptr);
        runtime.Step();
        const Level* marker = level->GetComponent<Level>();
        ASSERT_NE(marker, nullptr);
        themes.insert(marker->theme);
        const std::vector<ParallaxLayer*> layers = runtime.FindObjectsOfType<ParallaxLayer>();
        ASSERT_EQ(layers.size(), 2u);
        std::set<float> factors;
        for (const ParallaxLayer* layer : layers) {
            EXPECT_EQ(layer->sprite.rfind("Images/bg-" + marker->theme + "-", 0), 0u) << layer->sprite;
            EXPECT_NE(SpriteAtlas::Global().FindFrame(layer->sprite), nullptr) << layer->sprite;
            EXPECT_LT(layer->sortingOrder, TilemapRenderer::TILE_SORTING_ORDER);
            factors.insert(layer->factor);
        }
        EXPECT_EQ(factors.size(), 2u) << "far and near move at different speeds";
        runtime.Destroy(level);
        runtime.Step();
        EXPECT_TRUE(runtime.FindObjectsOfType<ParallaxLayer>().empty());
    }
    EXPECT_EQ(themes, (std::set<std::string>{"castle", "overworld", "seafloor", "sky", "snow", "underground"}));
    Resources::SetRoot({});
    PrefabLoader::ClearCache();
    SpriteAtlas::ResetGlobal();
}

int LevelNumber(const std::filesystem::path& file) { return std::stoi(file.stem().string().substr(5)); }

// The solid box right under a point, within reach of a hero's feet; nullptr when there is none.
const BoxCollider2D* GroundUnder(Runtime& runtime, Vec3 at) {
    for (const BoxCollider2D* box : runtime.FindObjectsOfType<BoxCollider2D>()) {
        const Bounds b = box->bounds();
        if (box->isTrigger || box->layer() != 9) continue;
        if (b.Min().x < at.x && at.x < b.Max().x && b.Max().y <= at.y && b.Max().y >= at.y - 2) return box;
    }
    return nullptr;
}

// What the game reads from the levels through the real loader: the hero starts on solid ground
// left of the flag, the castle lies past the flag, the water layers become trigger zones with
// their tags, routes become waypoint markers, and every tenth level marks its boss arena.
TEST(ShippedLevelTest, HeroGroundZonesRoutesAndArenasAreWhatTheGameReads) {
    SetUpLevelLoading();
    RegisterGameComponents();
    Resources::SetRoot(SOURCE / "assets");
    PrefabLoader::ClearCache();
    const auto levels = ShippedLevels();
    ASSERT_EQ(levels.size(), 80u);
    int swimming = 0, deadly = 0, routes = 0;
    for (const auto& file : levels) {
        SCOPED_TRACE(file.filename().string());
        Runtime runtime;
        LogCapture log;
        ASSERT_NE(PrefabLoader::Instantiate("Prefabs/Levels/" + file.stem().string()), nullptr);
        runtime.Step();
        GameObject* hero = runtime.Find("Player");
        GameObject* castle = runtime.Find("Castle");
        ASSERT_TRUE(hero && castle);
        const Vec3 start = hero->transform().position();
        EXPECT_NE(GroundUnder(runtime, start), nullptr) << "hero at " << start.x << ", " << start.y;
        EXPECT_NE(GroundUnder(runtime, castle->transform().position() - Vec3{0, 2, 0}), nullptr);
        EXPECT_LT(start.x + 100, castle->transform().position().x);
        for (const char* tag : {"SeaCollider", "Water"}) {
            for (GameObject* zone : runtime.FindAllWithTag(tag)) {
                const auto* box = zone->GetComponent<BoxCollider2D>();
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isTrigger) << tag;
                ++(std::string(tag) == "Water" ? deadly : swimming);
            }
        }
        for (const GameObject* object : runtime.objects()) {
            const Transform* up = object->transform().parent();
            if (object->name == "Point1" && up && up->gameObject().name.rfind("Path", 0) == 0) ++routes;
        }
        EXPECT_EQ(runtime.Find("ViewBoss") != nullptr, LevelNumber(file) % 10 == 0);
    }
    EXPECT_GT(swimming, 0);
    EXPECT_GT(deadly, 0);
    EXPECT_GT(routes, 80);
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
