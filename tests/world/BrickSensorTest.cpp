/*
 * Checks how a brick keeps track of the enemies standing on it and how it bumps them. Enemies are
 * moved by hand, and two frames are run after each move so that physics can report the contact to
 * the brick's sensor. The tests then read the brick's collection directly, or move the brick and
 * count the bumps each enemy noted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.hpp"
#include "game/world/BrickBreak.hpp"
#include "world/BrickFixture.hpp"

namespace {

using engine::Vec3;

class BrickSensorTest : public BrickFixture {
protected:
    BrickSensorTest() {
        brick = Place<BaseBrick>("BrickBreak", {4.5f, 5.5f, 0});
        Frames(1);
    }
    static void MoveAway(Enemy& enemy) { enemy.transform().localPosition = {20, 20, 0}; }
    void MoveOnTop(Enemy& enemy) {
        enemy.transform().localPosition = brick->transform().position() + Vec3{0, 1, 0};
    }
    BaseBrick* brick = nullptr;
};

struct SensorCase {
    const char* name;
    GameState enterState;
    GameState exitState;
    bool onAfterEnter;
    bool onAfterExit;
};

// Arriving and leaving are each judged by the state at that moment. In the last row the enemy
// leaves during a pause, so its entry stays although it is far away.
const SensorCase SENSOR[] = {
    {"CountsDuringPlay", GameState::PLAY, GameState::PLAY, true, false},
    {"IgnoresAnArrivalBeforePlay", GameState::READY, GameState::PLAY, false, false},
    {"IgnoresALeavingWhilePaused", GameState::PLAY, GameState::PAUSE, true, true},
};

class BrickSensorCases : public BrickSensorTest, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(BrickSensorCases, TracksEnemiesOnTopOnlyInPlay) {
    const SensorCase& c = GetParam();
    game->state = c.enterState;
    BumpedEnemy* enemy = EnemyOn(*brick);
    Frames(2);
    game->state = GameState::PLAY;
    Frames(2);  // staying on does not count as arriving
    EXPECT_EQ(brick->dicEnemyCollision.count(enemy), c.onAfterEnter ? 1u : 0u);

    // Set before the enemy moves, so that the leaving is noticed under this state.
    game->state = c.exitState;
    MoveAway(*enemy);
    Frames(2);
    EXPECT_EQ(brick->dicEnemyCollision.count(enemy), c.onAfterExit ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(States, BrickSensorCases, ::testing::ValuesIn(SENSOR),
                         [](const auto& row) { return std::string(row.param.name); });

// Tag and component are both needed: the first object is an enemy without the tag, the second has
// the tag but no Enemy component.
TEST_F(BrickSensorTest, OnlyTaggedEnemiesCount) {
    BumpedEnemy* untagged = EnemyOn(*brick);
    untagged->gameObject()->tag = "Untagged";
    engine::GameObject* shell = engine::GameObject::Create("EnemyBullet");
    shell->tag = "Enemy";
    shell->transform().localPosition = brick->transform().position() + Vec3{0, 1, 0};
    shell->AddComponent<engine::BoxCollider2D>();
    shell->AddComponent<engine::Rigidbody2D>();
    Frames(2);
    EXPECT_TRUE(brick->dicEnemyCollision.empty());
}

TEST_F(BrickSensorTest, BumpSkipsEnemiesThatWentMeanwhile) {
    BumpedEnemy* first = EnemyOn(*brick);
    BumpedEnemy* second = EnemyOn(*brick);
    BumpedEnemy* gone = EnemyOn(*brick);
    Frames(2);
    ASSERT_EQ(brick->dicEnemyCollision.size(), 3u);

    // Destroyed without running a frame, so the brick has had no contact report that this enemy
    // left.
    runtime->Destroy(gone->gameObject());
    // Whichever is bumped first takes the others off the brick while the list is walked.
    auto leave = [this, first, second](BumpedEnemy& self) {
        brick->RemoveEnemyCollision(*first);
        brick->RemoveEnemyCollision(*second);
        if (&self == first)
            runtime->Destroy(second->gameObject());
        else
            runtime->Destroy(first->gameObject());
    };
    first->onBump = leave;
    second->onBump = leave;
    brick->CheckCollisionEnemy();
    // The order of the walk is left open, so both enemies carry the same callback and only the sum
    // is checked. Whichever comes first removes the other, which must then not be bumped. The
    // counts are read before the next frame, while the raw pointers are still usable.
    EXPECT_EQ(first->bumps + second->bumps, 1);
    EXPECT_EQ(gone->bumps, 0);
    Frames(1);
}

TEST_F(BrickSensorTest, BumpReachesAnEnemyThatCameBackAfterLeaving) {
    BumpedEnemy* enemy = EnemyOn(*brick);
    Frames(2);
    MoveAway(*enemy);
    Frames(2);
    brick->MoveBrick();
    EXPECT_EQ(enemy->bumps, 0);
    // Gives the first hop time to end, because the enemy is put back relative to the brick's
    // current position.
    Frames(20);
    MoveOnTop(*enemy);
    Frames(2);
    brick->MoveBrick();
    EXPECT_EQ(enemy->bumps, 1);
}

}  // namespace
