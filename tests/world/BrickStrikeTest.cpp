/*
 * Checks what a brick does when a hero's head strikes it: whether it hops, breaks, pays out or
 * stays inert, and what that adds to the score and the counters. The tests call
 * PlayerHeadCollision directly instead of moving a hero into the brick, then read the outcome from
 * the brick, the enemy on it and the shared game object. A brick must be placed, given its fields
 * and stepped at least one frame before it is struck. A table covers the reactions by kind; the
 * single tests cover repeated strikes, hidden bricks, draw order and the flying coin.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.hpp"
#include "game/ui/GameSoundPrefab.hpp"
#include "game/ui/Sound.hpp"
#include "game/world/BrickBreak.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/BrickSkill.hpp"
#include "game/world/CoinUp.hpp"
#include "game/world/Skill.hpp"
#include "support/LogCapture.hpp"
#include "world/BrickFixture.hpp"

namespace {

using engine::Vec3;

class BrickStrikeTest : public BrickFixture {
protected:
    // A brick of the kind with an enemy on it, started and seen by its top sensor.
    BaseBrick* Ready(const std::string& kind, int numCoin, bool used) {
        BaseBrick* brick = Place<BaseBrick>(kind, {4.5f, 5.5f, 0});
        // The fields are set before the frames below run, so the brick starts with them. A cast
        // that does not match leaves its parameter unused, as numCoin is for a BrickBreak.
        if (auto* coin = dynamic_cast<BrickCoin*>(brick)) coin->numCoin = numCoin;
        if (auto* skill = dynamic_cast<BrickSkill*>(brick)) skill->used = used;
        enemy = EnemyOn(*brick);
        // The enemy has to be in the brick's dicEnemyCollision before a strike can reach it;
        // ReactsByKind asserts that exactly one is there.
        Frames(2);
        return brick;
    }
    // The game's sound player, to hear what a strike plays.
    void HearSounds() {
        sounds = engine::PrefabLoader::Instantiate("Prefabs/GameMusic")->GetComponent<GameSoundPrefab>();
        Frames(1);
    }
    // Needs HearSounds first, since sounds is null until then. An id without an entry, or with a
    // null one, counts as silent.
    bool Playing(ESound id) const {
        auto it = sounds->audioMap.find(id);
        return it != sounds->audioMap.end() && it->second && it->second->audio->IsPlaying();
    }
    BumpedEnemy* enemy = nullptr;
    GameSoundPrefab* sounds = nullptr;
};

// The fields up to used set up the strike, those from bumps on are what it must lead to. An inert
// brick has both bumps and breaks false.
struct StrikeCase {
    const char* name;
    const char* kind;
    bool big;
    int numCoin;
    bool used;
    bool bumps;  // the brick hops and the enemy on it is hit
    bool breaks;
    int score;
    int coins;
    int broken;
};

// Both inert rows use a big hero, so they also show that size alone neither breaks nor moves a
// spent brick.
const StrikeCase STRIKES[] = {
    {"SmallHeroBumpsBreakable", "BrickBreak", false, 0, false, true, false, 0, 0, 0},
    {"BigHeroBreaksBreakable", "BrickBreak", true, 0, false, false, true, 50, 0, 1},
    {"EmptyCoinBrickIsInert", "BrickCoin", true, 0, false, false, false, 0, 0, 0},
    {"CoinBrickGivesACoin", "BrickCoin", false, 2, false, true, false, 50, 1, 0},
    {"ItemBrickReleases", "BrickSkill", false, 0, false, true, false, 50, 0, 0},
    {"UsedItemBrickIsInert", "BrickSkill", true, 0, true, false, false, 0, 0, 0},
};

class BrickStrikeCases : public BrickStrikeTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(BrickStrikeCases, ReactsByKind) {
    const StrikeCase& c = GetParam();
    hero->isBig = c.big;
    BaseBrick* brick = Ready(c.kind, c.numCoin, c.used);
    ASSERT_NE(brick, nullptr);
    HearSounds();
    ASSERT_EQ(brick->dicEnemyCollision.size(), 1u) << "the enemy stands on the brick";
    // A breaking brick is destroyed, so its end is watched through a weak handle. The raw pointer
    // is used after the frames below only once alive has been asserted.
    engine::Weak<BaseBrick> alive = brick;

    brick->PlayerHeadCollision(*hero);
    // The conditional binds more loosely than ||, so this reads as one bump for a hop or a break
    // and none for an inert brick. It is checked before another frame runs, so the call itself
    // must hit the enemy and start the sound.
    EXPECT_EQ(enemy->bumps, c.bumps || c.breaks ? 1 : 0);
    EXPECT_EQ(Playing(ESound::DAP_DAU_KO_VO_GACH), c.bumps);
    EXPECT_EQ(Playing(ESound::BRICK_BREAK), c.breaks);
    // Three frames must be enough for a broken brick to be gone, yet few enough to catch a hopping
    // one still above 5.5.
    Frames(3);
    if (c.breaks) {
        EXPECT_FALSE(alive);
    } else {
        ASSERT_TRUE(alive);
        EXPECT_EQ(brick->transform().localPosition.y > 5.5f, c.bumps);
        Frames(12);
        EXPECT_EQ(brick->transform().localPosition, Vec3(4.5f, 5.5f, 0))
            << "a bump always comes back to the start";
    }
    EXPECT_EQ(game->score, c.score);
    EXPECT_EQ(game->numCollectedCoin, c.coins);
    EXPECT_EQ(game->numBreakedBrick, c.broken);
}

// The row's name becomes part of the test's name, so it has to be unique and alphanumeric for
// gtest to accept it.
INSTANTIATE_TEST_SUITE_P(Kinds, BrickStrikeCases, ::testing::ValuesIn(STRIKES),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(BrickStrikeTest, BigHeroScoresABreakOnceAndHitsTheEnemiesBeforeTheBrickGoes) {
    hero->isBig = true;
    auto* brick = static_cast<BrickBreak*>(Ready("BrickBreak", 0, false));
    brick->PlayerHeadCollision(*hero);
    // No frame runs between the two calls, so the brick is struck again after it has already
    // broken. The second strike must add neither score nor count.
    brick->PlayerHeadCollision(*hero);  // a second contact in the same frame
    EXPECT_TRUE(enemy->brickAliveAtFirstBump);
    EXPECT_EQ(game->score, BrickBreak::BREAK_SCORE);
    EXPECT_EQ(game->numBreakedBrick, 1);
}

TEST_F(BrickStrikeTest, TheLevelsHeroDecidesWhetherABrickBreaks) {
    // The hero that struck is small, the level's hero is big: the brick breaks.
    auto* brick = Place<BrickBreak>("BrickBreak", {4.5f, 5.5f, 0});
    Frames(1);
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<engine::BoxCollider2D>();
    Player* striker = other->AddComponent<Player>();
    striker->SetEnabled(false);
    // Only the level's hero is made big; the striker keeps the size it was created with, so the
    // break cannot come from the argument.
    hero->isBig = true;
    engine::Weak<BrickBreak> alive = brick;
    brick->PlayerHeadCollision(*striker);
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(BrickStrikeTest, HiddenBricksShowAndReactInTheSameStrike) {
    auto* coin = Place<BrickCoin>("BrickCoin", {2.5f, 5.5f, 0});
    // Set before the first frame, so the brick starts hidden. The Hidden assertions below make
    // sure there is something for the strike to reveal.
    coin->hide = true;
    coin->numCoin = 1;
    auto* item = Place<BrickSkill>("BrickSkill", {6.5f, 5.5f, 0});
    item->hide = true;
    item->skillType = BrickSkill::SkillType::STAR;
    Frames(1);
    ASSERT_TRUE(Hidden(*coin));
    ASSERT_TRUE(Hidden(*item));

    coin->PlayerHeadCollision(*hero);
    item->PlayerHeadCollision(*hero);
    EXPECT_TRUE(Shown(*coin));
    EXPECT_TRUE(Shown(*item));
    EXPECT_EQ(coin->numCoin, 0);
    EXPECT_TRUE(coin->disableBlock->activeSelf()) << "its only coin is out";
    EXPECT_NE(coin->GetComponentInChildren<CoinUp>(), nullptr);
    EXPECT_EQ(game->numCollectedCoin, 1);
    EXPECT_TRUE(item->used);
    EXPECT_TRUE(item->disableBlock->activeSelf());
    ASSERT_NE(item->GetComponentInChildren<Skill>(), nullptr);
    // Each brick pays once: going by the rows of STRIKES, 50 for the coin and 50 for the item, 100
    // together.
    EXPECT_EQ(game->score, BrickCoin::COIN_SCORE + BrickSkill::SKILL_SCORE);
}

TEST_F(BrickStrikeTest, CoinBrickEmptiesCoinByCoin) {
    auto* brick = Place<BrickCoin>("BrickCoin", {4.5f, 5.5f, 0});
    brick->numCoin = 2;
    Frames(1);
    EXPECT_TRUE(brick->normalBlock->activeSelf());
    EXPECT_FALSE(brick->disableBlock->activeSelf());

    brick->PlayerHeadCollision(*hero);
    EXPECT_FALSE(brick->disableBlock->activeSelf());
    // Forty frames outlast the hop, the flying coin and the raised draw order, which other tests
    // here find finished after 15, 31 and 32 frames. The next strike therefore meets a brick at
    // rest.
    Frames(40);
    brick->PlayerHeadCollision(*hero);
    EXPECT_TRUE(brick->disableBlock->activeSelf());
    Frames(40);
    brick->PlayerHeadCollision(*hero);
    Frames(20);
    EXPECT_EQ(brick->numCoin, 0);
    EXPECT_EQ(game->numCollectedCoin, 2);
    EXPECT_EQ(game->score, 2 * BrickCoin::COIN_SCORE);
    EXPECT_EQ(brick->transform().localPosition.y, 5.5f) << "the empty brick did not hop";
}

TEST_F(BrickStrikeTest, CoinBrickDrawsAboveItsCoinsUntilTheLastTimerEnds) {
    auto* brick = Place<BrickCoin>("BrickCoin", {4.5f, 5.5f, 0});
    // More coins than strikes, so the brick does not run empty while its draw order is watched.
    brick->numCoin = 5;
    Frames(1);
    const int normal = brick->spriteRenderer->sortingOrder;
    // If the two orders were equal, the checks below could not tell a raised brick from a normal
    // one.
    ASSERT_NE(normal, BrickCoin::SORTING_ORDER_HIT);

    brick->PlayerHeadCollision(*hero);
    EXPECT_EQ(brick->spriteRenderer->sortingOrder, BrickCoin::SORTING_ORDER_HIT);
    Frames(18);  // 0.3 s: the first timer still runs
    brick->PlayerHeadCollision(*hero);
    // The order is still raised 18 frames after the second hit and back to normal after 32, so one
    // timer ends somewhere between. The first would be over by now, 36 frames after its hit; only
    // the second strike's restart keeps the brick in front.
    Frames(18);  // 0.6 s after the first hit, 0.3 s after the second
    EXPECT_EQ(brick->spriteRenderer->sortingOrder, BrickCoin::SORTING_ORDER_HIT)
        << "the first timer was cut short";
    Frames(14);
    EXPECT_EQ(brick->spriteRenderer->sortingOrder, normal);
    EXPECT_FALSE(brick->tween.IsActive());
    EXPECT_EQ(brick->spriteRenderer->color.a, 1.0f);
}

TEST_F(BrickStrikeTest, FlyingCoinRisesTwoUnitsAndGoes) {
    LogCapture log;
    auto* brick = Place<BrickCoin>("BrickCoin", {4.5f, 5.5f, 0});
    Frames(1);
    brick->PlayerHeadCollision(*hero);
    CoinUp* coin = brick->GetComponentInChildren<CoinUp>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().localScale, Vec3(0.9f, 0.9f, 0.9f));
    engine::Weak<CoinUp> alive = coin;
    // The flight takes about half a second at 60 frames a second: after 29 frames the coin is
    // above 1.9 of its 2 units, after 31 it is gone.
    Frames(29);
    ASSERT_TRUE(alive);
    EXPECT_GT(coin->transform().localPosition.y, 1.9f);
    Frames(2);
    EXPECT_FALSE(alive);
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
