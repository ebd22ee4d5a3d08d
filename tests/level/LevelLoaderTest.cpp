/*
 * Loads one fixture map that must log nothing and compares the built level with written-out
 * expectations. The fixture class points the global resource root at the test assets and owns the
 * runtime the level is built in. One test follows the map's objects: placement, property values,
 * links and paths. The other follows its tile layers: painted cells, merged collision boxes, a
 * water trigger and coins. Positions are in tiles, with y counted up from the bottom of the map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/tilemap/Tilemap.hpp"
#include "game/world/Level.hpp"
#include "level/LevelTestSetup.hpp"
#include "support/LogCapture.hpp"

using namespace engine;

namespace {

class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpLevelLoading();
        Resources::SetRoot(LevelFixtures());
        PrefabLoader::ClearCache();
    }
    // Root and cache are global and would otherwise carry over into the next test.
    void TearDown() override {
        Resources::SetRoot({});
        PrefabLoader::ClearCache();
    }
    // Finds inactive objects too, through the second argument of Find. It throws on a miss, which
    // fails the test with the missing name instead of dereferencing null.
    GameObject& Get(std::string_view name) {
        GameObject* o = runtime.Find(name, true);
        if (!o) throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    static void ExpectAt(const GameObject& o, Vec3 at) {
        const Vec3 p = o.transform().position();
        EXPECT_NEAR(p.x, at.x, 1e-4) << o.name;
        EXPECT_NEAR(p.y, at.y, 1e-4) << o.name;
        EXPECT_NEAR(p.z, at.z, 1e-4) << o.name;
    }
    // Centre and size of the boxes built under a layer object, sorted.
    static std::vector<std::tuple<float, float, float, float>> Boxes(const GameObject& layer) {
        std::vector<std::tuple<float, float, float, float>> out;
        for (Transform* child : layer.transform().children()) {
            if (auto* box = child->gameObject().GetComponent<BoxCollider2D>()) {
                const Vec3 p = child->position();
                out.emplace_back(p.x, p.y, box->size.x, box->size.y);
            }
        }
        // Sorted by x, then y, so the comparison doesn't depend on the order in which the boxes
        // were built.
        std::sort(out.begin(), out.end());
        return out;
    }
    Runtime runtime;
};

TEST_F(LevelLoaderTest, FixtureBuildsEveryObjectFieldLinkAndPath) {
    LogCapture log;
    GameObject* level = PrefabLoader::Instantiate("Prefabs/Levels/Fixture");
    ASSERT_NE(level, nullptr);
    runtime.Step();
    // The message is evaluated on failure alone, so front() isn't called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(level->name, "Fixture");
    EXPECT_NE(level->GetComponent<Level>(), nullptr);

    // Names, tags and layers come from the templates, placement from the map (y flipped).
    GameObject& player = Get("Player");
    EXPECT_EQ(player.tag, "Player");
    // The map is 12 tiles high, so y 3 here is 9 tiles below the top edge in Tiled.
    ExpectAt(player, {2, 3, 0});
    GameObject& coinBrick = Get("BrickCoin");
    EXPECT_EQ(coinBrick.tag, "Brick");
    EXPECT_EQ(coinBrick.layer, 9);
    ExpectAt(coinBrick, {6.5f, 5.5f, 0});
    EXPECT_EQ(coinBrick.transform().Find("HideSprite")->gameObject().tag, "HideBrick");
    auto* brick = coinBrick.GetComponent<LevelTestBrick>();
    EXPECT_TRUE(brick->hide);
    EXPECT_EQ(brick->numCoin, 3);
    // -1 would mean that Awake hadn't run, 0 that it ran before the map's value was set.
    EXPECT_EQ(brick->numCoinAtAwake, 3) << "fields are set before the objects wake";

    // A tile object stands on its x, y; an object link reaches the named object's component.
    GameObject& skillBrick = Get("BrickSkill");
    ExpectAt(skillBrick, {8.5f, 5.5f, 0});
    EXPECT_EQ(skillBrick.GetComponent<LevelTestBrick>()->skillType, 2);
    EXPECT_EQ(skillBrick.GetComponent<LevelTestBrick>()->guildSkill.Get(), Get("GuideItem").GetComponent<LevelTestActor>());
    EXPECT_EQ(Get("GuideItem").tag, "Skill");

    auto* pipeIn = Get("PipeIn").GetComponent<LevelTestPipe>();
    auto* pipeOut = Get("PipeOut").GetComponent<LevelTestPipe>();
    EXPECT_EQ(pipeIn->inType, 1);
    EXPECT_EQ(pipeIn->pipeOut.Get(), pipeOut);
    EXPECT_EQ(pipeOut->outType, 2);
    EXPECT_EQ(pipeOut->pipeOut.Get(), nullptr);
    ExpectAt(Get("PipeIn"), {13, 3, 0});
    ExpectAt(Get("PipeOut").transform().Find("PlayerDisplay")->gameObject(), {36, 4.5f, 0});

    // "8, 9" lists link enemies; a class property fills a vector.
    auto enemies = runtime.FindObjectsOfType<LevelTestEnemy>();
    // The indices below rely on the order FindObjectsOfType returns, with the two followers at 1
    // and 2; the size is asserted before they are used.
    ASSERT_EQ(enemies.size(), 3u);
    auto* leader = Get("Leader").GetComponent<LevelTestEnemy>();
    EXPECT_TRUE(leader->ignoreStar);
    ASSERT_EQ(leader->followEnemyList.size(), 2u);
    EXPECT_EQ(leader->followEnemyList[0].Get(), enemies[1]);
    EXPECT_EQ(leader->followEnemyList[1].Get(), enemies[2]);
    ExpectAt(*enemies[1]->gameObject(), {26, 3, 0});
    EXPECT_EQ(enemies[1]->walkVelocity, Vec2(3, 1));
    // {2, 0} is the default in LevelTestEnemy: the velocity set on the other follower must not
    // reach this one.
    EXPECT_EQ(enemies[2]->walkVelocity, Vec2(2, 0));

    // A link to a polyline from a list field gives its point markers; the field sits on a child.
    GameObject& ladder = Get("Ladder");
    ExpectAt(ladder, {18.5f, 7.75f, 0});
    auto* surface = ladder.transform().Find("LadderOb")->gameObject().GetComponent<LevelTestPlatform>();
    EXPECT_EQ(surface->ladderType, 2);
    ASSERT_EQ(surface->moveSteps.size(), 3u);
    // These markers are objects with positions of their own, while `waypoints` below takes plain
    // vectors. The path object itself stands at the first point, 17, 8.
    ExpectAt(*surface->moveSteps[0].Get(), {17, 8, 0});
    ExpectAt(*surface->moveSteps[1].Get(), {21, 8, 0});
    ExpectAt(*surface->moveSteps[2].Get(), {21, 10, 0});
    ExpectAt(Get("LadderPath"), {17, 8, 0});

    // A polyline with a class gets its own points as waypoints.
    auto* fireFly = Get("FireFly").GetComponent<LevelTestPlatform>();
    EXPECT_EQ(fireFly->waypoints, (std::vector<Vec3>{{30, 6, 0}, {30, 9, 0}}));

    EXPECT_EQ(Get("MileStone").GetComponent<LevelTestActor>()->id, 1);
    EXPECT_EQ(Get("MileStone").tag, "MileStone");
    EXPECT_EQ(Get("Flag").GetComponent<LevelTestActor>()->tint, (Color{0, 1, 0, 1}));
    ExpectAt(Get("Flag"), {44.5f, 6, 0});
    ExpectAt(Get("Castle"), {47, 4, 0});
    EXPECT_NE(Get("Castle").transform().Find("CastleDoor"), nullptr);
    ExpectAt(Get("ViewBoss"), {37.5f, 11, 0});

    // Tiled turns clockwise about the top-left corner; the game counter-clockwise about the centre.
    GameObject& spikes = Get("Thorny");
    ExpectAt(spikes, {9.5f, 1, 0});
    // The sign flips with the direction of turn: 90 clockwise in Tiled is -90 here.
    EXPECT_FLOAT_EQ(spikes.transform().localRotation, -90);

    // Get sees the inactive object, while Find without its second argument passes over it.
    EXPECT_FALSE(Get("HiddenCoin").activeSelf());
    EXPECT_EQ(runtime.Find("HiddenCoin"), nullptr);
}

TEST_F(LevelLoaderTest, TileLayersBecomePicturesMergedBoxesAndPlacedObjects) {
    Transform* holder = &runtime.CreateObject("GameScene")->transform();
    GameObject* level = PrefabLoader::Instantiate("Prefabs/Levels/Fixture", holder);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->transform().parent(), holder);

    GameObject& ground = level->transform().Find("Ground")->gameObject();
    auto* grid = ground.GetComponent<Tilemap>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->width, 48);
    EXPECT_EQ(grid->height, 12);
    EXPECT_EQ(grid->sheets.at(0).image, "sprites/tiles_testland.png");
    // Cells count from the bottom left, so row 0 is the last row in the map's data.
    EXPECT_EQ(grid->At(0, 0).tile, 0);
    EXPECT_EQ(grid->At(3, 0).tile, 0) << "flip bits are not part of the tile id";
    // Tiled keeps mirroring in the high bits of the stored id, so they have to be split off before
    // the tile is looked up in a tileset.
    EXPECT_EQ(grid->At(3, 0).flip, Tilemap::FLIP_X);
    EXPECT_TRUE(grid->At(15, 0).Empty());
    EXPECT_EQ(grid->At(24, 5).tile, 1);
    EXPECT_TRUE(grid->At(24, 6).Empty());
    EXPECT_EQ(grid->At(5, 2).tile, 2);
    EXPECT_EQ(grid->SourceRect(grid->At(5, 2)).x, 32);

    // Three stretches of ground two tiles deep and a wall on the middle one; the mirrored tile
    // and the decoration do not split a box.
    using B = std::tuple<float, float, float, float>;
    // Centre and size: 7.5 with width 15 spans x 0 to 15, 24 with width 12 spans 18 to 30, and 40
    // with width 16 spans 32 to 48. The wall covers x 24 to 26 and y 2 to 6, which is why cell 24,
    // 5 is painted and 24, 6 is empty.
    EXPECT_EQ(Boxes(ground), (std::vector<B>{{7.5f, 1, 15, 2}, {24, 1, 12, 2}, {25, 4, 2, 4}, {40, 1, 16, 2}}));
    for (Transform* child : ground.transform().children()) {
        EXPECT_EQ(child->gameObject().name, "Ground");
        EXPECT_EQ(child->gameObject().layer, 9);
        EXPECT_FALSE(child->gameObject().GetComponent<BoxCollider2D>()->isTrigger);
    }

    // Layer properties make a water trigger of the painted cells.
    GameObject& water = level->transform().Find("Water")->gameObject();
    // Spans x 15 to 18 and y 0 to 1, the bottom row of the gap between the first two stretches of
    // ground.
    EXPECT_EQ(Boxes(water), (std::vector<B>{{16.5f, 0.5f, 3, 1}}));
    GameObject& waterBox = water.transform().GetChild(0)->gameObject();
    EXPECT_EQ(waterBox.tag, "Water");
    EXPECT_EQ(waterBox.layer, 4);
    EXPECT_TRUE(waterBox.GetComponent<BoxCollider2D>()->isTrigger);

    // Coin tiles place the coin template at the cell's centre, in front of the tiles.
    GameObject& coinLayer = level->transform().Find("Coins")->gameObject();
    EXPECT_TRUE(Boxes(coinLayer).empty());
    std::vector<Vec3> coins;
    for (Transform* child : coinLayer.transform().children()) {
        EXPECT_EQ(child->gameObject().tag, "Coin");
        // Kept in child order, unsorted, so the test also fixes the order of the coins, left to
        // right. The z of -1 is relative to the layer.
        coins.push_back(child->localPosition);
    }
    EXPECT_EQ(coins, (std::vector<Vec3>{{8.5f, 4.5f, -1}, {9.5f, 4.5f, -1}, {10.5f, 4.5f, -1}}));
    // Placing a coin object leaves its tile in the grid; 9, 4 is the cell of the second coin.
    EXPECT_EQ(coinLayer.GetComponent<Tilemap>()->At(9, 4).tile, 3);
    EXPECT_LT(grid->drawOrder, coinLayer.GetComponent<Tilemap>()->drawOrder);
}

}  // namespace
