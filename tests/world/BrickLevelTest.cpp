/*
 * Checks that bricks arrive complete from data, whether from a map file, from the shipped
 * templates or from a bare JSON text. Each test starts capturing the log before it builds
 * anything, then runs one frame so that the components start and report missing parts. The first
 * two tests demand a silent log, while the last expects one complaint for each absent part and a
 * brick that works all the same. Strikes are direct calls with the fixture's switched-off hero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/PrefabLoader.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "game/world/BreakPath.hpp"
#include "game/world/BrickBreak.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/BrickEnemyCollider.hpp"
#include "game/world/BrickSkill.hpp"
#include "game/world/Coin.hpp"
#include "game/world/CoinUp.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Skill.hpp"
#include "support/LogCapture.hpp"
#include "world/BrickFixture.hpp"

namespace {

using engine::Vec3;

class BrickLevelTest : public BrickFixture {
protected:
    // Throws on a missing object because the fatal test assertions need a function that returns
    // void. The test framework turns the exception into a failure that carries the name, and
    // callers can use the reference without a null check.
    engine::GameObject& Get(std::string_view name) {
        engine::GameObject* o = runtime->Find(name, true);
        if (!o) throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    template <typename T>
    T& Brick(std::string_view name) {
        T* brick = Get(name).GetComponent<T>();
        if (!brick) throw std::runtime_error("no brick on " + std::string(name));
        return *brick;
    }
};

TEST_F(BrickLevelTest, EveryKindAndItsPlacementFieldsComeFromTheMap) {
    LogCapture log;
    const auto file =
        std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/levels/bricks/Bricks.tmj";
    ASSERT_NE(engine::TiledLevelBuilder::BuildFromFile(file, nullptr, LevelLoader::BuildOptions()), nullptr);
    Frames(1);
    // The text after the arrows is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    auto& breakable = Brick<BrickBreak>("Breakable");
    auto& coin = Brick<BrickCoin>("CoinBrick");
    auto& star = Brick<BrickSkill>("StarBrick");
    auto& fire = Brick<BrickSkill>("FireBrick");
    auto& plain = Brick<BrickBreak>("PlainBrick");
    EXPECT_TRUE(breakable.hide);
    EXPECT_TRUE(coin.hide);
    EXPECT_EQ(coin.numCoin, 5);
    EXPECT_FALSE(star.hide);
    EXPECT_EQ(star.skillType, BrickSkill::SkillType::STAR);
    EXPECT_EQ(star.guildSkill.Get(), Get("GuideItem").GetComponent<Skill>());
    EXPECT_TRUE(fire.hide);
    EXPECT_EQ(fire.skillType, BrickSkill::SkillType::BULLET);
    EXPECT_EQ(fire.guildSkill.Get(), nullptr);
    EXPECT_FALSE(plain.hide);
    EXPECT_EQ(Get("LooseCoin").tag, "Coin");
    EXPECT_NE(Get("LooseCoin").GetComponent<Coin>(), nullptr);
    EXPECT_EQ(Get("GuideItem").tag, "Skill");

    // Each brick is paired with the position the map should give it. The loop below compares that
    // with the start position recorded in the first frame.
    const std::pair<BaseBrick*, Vec3> placed[] = {
        {&breakable, {2.5f, 5.5f, 0}}, {&coin, {4.5f, 5.5f, 0}},   {&star, {6.5f, 5.5f, 0}},
        {&fire, {8.5f, 5.5f, 0}},      {&plain, {12.5f, 7.5f, 0}},
    };
    for (const auto& entry : placed) {
        BaseBrick& brick = *entry.first;
        const std::string& name = brick.gameObject()->name;
        EXPECT_EQ(brick.startPos, entry.second) << name;
        EXPECT_EQ(brick.gameObject()->tag, "Brick") << name;
        EXPECT_EQ(brick.gameObject()->layer, 9) << name;
        EXPECT_FALSE(brick.GetCollider2D()->isTrigger) << name << " is solid";
        ASSERT_NE(brick.spriteRenderer.Get(), nullptr) << name;
        ASSERT_NE(brick.hideSprite.Get(), nullptr) << name;
        EXPECT_EQ(brick.hideSprite->gameObject()->tag, "HideBrick") << name;
        // The hidden brick's sensor must share the solid box's centre, or strikes would be judged
        // at a different place before and after the brick is shown.
        EXPECT_EQ(brick.hideSprite->GetCollider2D()->bounds().center, brick.GetCollider2D()->bounds().center)
            << name;
        auto* sensor = brick.GetComponentInChildren<BrickEnemyCollider>();
        ASSERT_NE(sensor, nullptr) << name;
        EXPECT_EQ(sensor->baseBrick.Get(), &brick) << name;
        // The enemy sensor has to sit higher than the brick's middle, since it looks for enemies
        // standing on top.
        EXPECT_GT(sensor->GetComponent<engine::BoxCollider2D>()->bounds().center.y, entry.second.y) << name;
        EXPECT_TRUE(brick.hide ? Hidden(brick) : Shown(brick)) << name;
    }
    // Coin and item bricks start on their normal picture.
    using Block = engine::Weak<engine::GameObject>;
    const std::pair<Block, Block> blocks[] = {{coin.normalBlock, coin.disableBlock},
                                              {star.normalBlock, star.disableBlock},
                                              {fire.normalBlock, fire.disableBlock}};
    for (const auto& [normal, disable] : blocks) {
        // Both handles are asserted before they are followed; an unset one would otherwise be
        // dereferenced in the next lines.
        ASSERT_TRUE(normal && disable);
        EXPECT_TRUE(normal->activeSelf());
        EXPECT_FALSE(disable->activeSelf());
    }

    // The guide goes with the first strike.
    engine::Weak<Skill> guide = star.guildSkill;
    star.PlayerHeadCollision(*hero);
    Frames(1);
    // Reads a separate weak handle and not the brick's own field, so it proves that the guide
    // object is gone and not merely that the brick let go of it.
    EXPECT_FALSE(guide);
}

// Every template builds without a complaint and carries its kind.
TEST_F(BrickLevelTest, TemplatesBuildCleanly) {
    // A component type is a template argument and cannot be stored in a table. Each row therefore
    // carries a lambda without captures, which converts to this plain function pointer.
    struct Template {
        const char* name;
        bool (*hasKind)(engine::GameObject&);
    };
    const Template templates[] = {
        {"BrickBreak", [](engine::GameObject& o) { return o.GetComponent<BrickBreak>() != nullptr; }},
        {"BrickCoin", [](engine::GameObject& o) { return o.GetComponent<BrickCoin>() != nullptr; }},
        {"BrickSkill", [](engine::GameObject& o) { return o.GetComponent<BrickSkill>() != nullptr; }},
        {"BreakPath", [](engine::GameObject& o) { return o.GetComponent<BreakPath>() != nullptr; }},
        {"CoinUp", [](engine::GameObject& o) { return o.GetComponent<CoinUp>() != nullptr; }},
        {"Coin", [](engine::GameObject& o) { return o.GetComponent<Coin>() != nullptr; }},
        {"Skill",
         [](engine::GameObject& o) {
             // For this template the component alone is not enough: its links to the sprite
             // renderer and the character must be filled in as well.
             auto* skill = o.GetComponent<Skill>();
             return skill && skill->spriteRenderer && skill->character;
         }},
    };
    LogCapture log;
    for (const Template& t : templates) {
        engine::GameObject* o = engine::PrefabLoader::Instantiate(
            std::string("Prefabs/LevelObjects/") + t.name, &game->transform());
        ASSERT_NE(o, nullptr) << t.name;
        EXPECT_TRUE(t.hasKind(*o)) << t.name;
    }
    // All the templates now stand in the scene together and start in this one frame, so a
    // complaint from one of them shows up in the log check.
    Frames(1);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(BrickLevelTest, BrickMissingItsPartsIsReportedAndStillGivesItsCoins) {
    LogCapture log;
    engine::GameObject* o = engine::PrefabLoader::BuildFromText(
        R"({"name": "Bare", "tag": "Brick", "layer": 9,
            "components": [{"type": "BoxCollider2D"}, {"type": "BrickCoin", "fields": {"numCoin": 2, "hide": true}}]})",
        "test", &game->transform());
    ASSERT_NE(o, nullptr);
    Frames(1);
    // Exactly one line per part is expected, so a brick that repeated its complaint would fail as
    // well.
    for (const char* part : {"spriteRenderer", "hideSprite", "normalBlock", "disableBlock"}) {
        EXPECT_EQ(log.Count(std::string("Brick Bare: no ") + part), 1) << part;
    }
    auto* brick = o->GetComponent<BrickCoin>();
    // With no sprite to switch off, the collider is the one sign left that the hide flag was
    // obeyed.
    EXPECT_FALSE(brick->GetCollider2D()->enabled()) << "still starts hidden";
    brick->PlayerHeadCollision(*hero);
    EXPECT_TRUE(brick->GetCollider2D()->enabled());
    // One strike pays out one coin: the brick goes from 2 to 1 while the session's count goes from
    // 0 to 1.
    EXPECT_EQ(brick->numCoin, 1);
    EXPECT_EQ(game->numCollectedCoin, 1);
    // Lets whatever the strike set in motion play on without the missing parts. Nothing is checked
    // afterwards; the frames just have to run through.
    Frames(40);
}

}  // namespace
