/*
 * Puts the player prefab under a single brick in a physics world and checks what one held jump
 * does to the brick, the score and the coins. The brick is placed before the hero, so the frames
 * in which the hero settles on the floor also start the brick. The jump then steps the runtime by
 * hand and records how high the brick hopped. Results are read after the steps have run, when the
 * hero should be standing again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "game/world/BrickBreak.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/BrickSkill.hpp"
#include "game/world/Skill.hpp"
#include "world/BrickFixture.hpp"

namespace {

using engine::Vec3;

// The real hero on a floor under one brick, jumping into it.
class BrickHeroTest : public GameFixture {
protected:
    BrickHeroTest() {
        physics = std::make_unique<engine::PhysicsWorld>();
        runtime->AddSystem(physics.get());
        game = engine::GameObject::Create("GameScene")->AddComponent<GameScene>();
        game->SetEnabled(false);
        game->state = GameState::PLAY;
        engine::GameObject* floor = runtime->CreateObject("Ground", game->gameObject());
        floor->layer = 9;
        floor->transform().localPosition = {5, 1.5f, 0};
        floor->AddComponent<engine::BoxCollider2D>()->size = {20, 1};
    }
    // The runtime was given a raw pointer to the physics world, and members of this class are
    // destroyed before those of the base. Resetting the runtime here makes it go while the world
    // still exists.
    ~BrickHeroTest() override { runtime.reset(); }

    Player* MakeHero(float x, bool big) {
        engine::GameObject* o =
            engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/Player", &game->transform());
        o->transform().localPosition = {x, 2.5f, 0};
        Player* hero = o->GetComponent<Player>();
        hero->isBig = big;
        game->player = hero;
        Frames(10);  // settles on the floor
        return hero;
    }
    BaseBrick* MakeBrick(const std::string& kind, bool hide) {
        engine::GameObject* o =
            engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind, &game->transform());
        o->transform().localPosition = {4.5f, 5.5f, 0};
        auto* brick = o->GetComponent<BaseBrick>();
        // Must be set before the first frame, because the brick takes its shown or hidden state
        // from it when it starts.
        brick->hide = hide;
        return brick;
    }
    // Jumps and lands again; the highest the brick got meanwhile.
    float Jump(const engine::Weak<BaseBrick>& brick) {
        // Starting from the resting height makes the result exactly 5.5 for a brick that never
        // moves, so a plain greater-than tells a hop from none.
        float highest = brick->transform().localPosition.y;
        for (int i = 0; i < 120; ++i) {
            engine::Input::BeginFrame();
            if (i == 0) engine::Input::PressKey(engine::Key::Jump);
            if (i == 40) engine::Input::ReleaseKey(engine::Key::Jump);
            runtime->Step();
            // A big hero can destroy the brick in mid-jump, so the weak handle is tested again on
            // each step.
            if (brick) highest = std::max(highest, brick->transform().localPosition.y);
        }
        return highest;
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    GameScene* game = nullptr;
};

struct HeroCase {
    const char* name;
    const char* kind;
    bool hide;
    bool big;
    float heroX;
    bool struck;
    int score;
};

// The brick covers x from 4 to 5. The last two rows put the hero's middle exactly on its right and
// left edge, where no strike is expected.
const HeroCase HEROES[] = {
    {"SmallHeroBumpsBreakable", "BrickBreak", false, false, 4.5f, true, 0},
    {"BigHeroBreaksBreakable", "BrickBreak", false, true, 4.5f, true, 50},
    {"HiddenCoinBrick", "BrickCoin", true, false, 4.3f, true, 50},
    {"HiddenItemBrick", "BrickSkill", true, false, 4.7f, true, 50},
    {"HeroMiddleOnTheEdge", "BrickCoin", false, false, 5.0f, false, 0},
    {"HiddenBrickHeroMiddleOnTheEdge", "BrickCoin", true, false, 4.0f, false, 0},
};

class BrickHeroCases : public BrickHeroTest, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(BrickHeroCases, JumpingIntoTheBrickFromBelow) {
    const HeroCase& c = GetParam();
    BaseBrick* brick = MakeBrick(c.kind, c.hide);
    engine::Weak<BaseBrick> alive = brick;
    Player* hero = MakeHero(c.heroX, c.big);
    ASSERT_NEAR(hero->transform().position().y, 2.5f, 0.05f);
    const float highest = Jump(alive);

    EXPECT_LT(hero->transform().position().y, 3.0f) << "the hero came back down";
    if (c.big && c.struck) {
        EXPECT_FALSE(alive);
        EXPECT_EQ(game->numBreakedBrick, 1);
        EXPECT_EQ(game->score, c.score);
        // Returns before the raw brick pointer is used again, since the brick it pointed to is
        // gone.
        return;
    }
    ASSERT_TRUE(alive);
    EXPECT_EQ(highest > 5.5f, c.struck) << "the brick hops when struck";
    EXPECT_EQ(brick->transform().localPosition, Vec3(4.5f, 5.5f, 0));
    if (c.hide) {
        EXPECT_EQ(brick->GetCollider2D()->enabled(), c.struck) << "shown only by a strike";
    }
    if (auto* coin = dynamic_cast<BrickCoin*>(brick)) {
        EXPECT_EQ(coin->numCoin, c.struck ? 0 : 1);
        EXPECT_EQ(game->coin, c.struck ? 1 : 0) << "the hero took the coin";
    }
    if (auto* item = dynamic_cast<BrickSkill*>(brick)) {
        EXPECT_EQ(item->used, c.struck);
        EXPECT_EQ(brick->GetComponentInChildren<Skill>() != nullptr, c.struck);
    }
    EXPECT_EQ(game->score, c.score);
}

INSTANTIATE_TEST_SUITE_P(Strikes, BrickHeroCases, ::testing::ValuesIn(HEROES),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
