// The kinematic character mover: ground, walls, ceilings, sliding, platforms, switching off.
#include <gtest/gtest.h>

#include "engine/physics/BoxMover.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "tests/physics/PhysicsTestWorld.hpp"

using namespace physics_test;

namespace {

constexpr float GRAVITY = -30.0f;  // units/s², as GameScene.gravity
constexpr float EPS = 1e-3f;

// A hero as the game drives it: a horizontal speed, gravity, a jump; moves through the mover.
struct HeroDriver : Behaviour {
    CharacterController2D* mover = nullptr;
    float vx = 0;
    float vy = 0;
    std::vector<CollisionState> states;  // one per frame
    void Awake() override { mover = GetComponent<CharacterController2D>(); }
    void Update() override {
        const float dt = Time::deltaTime();
        vy += GRAVITY * dt;
        mover->Move({vx * dt, vy * dt});
        if (mover->collisionState.below && vy < 0) vy = 0;
        if (mover->collisionState.above && vy > 0) vy = 0;
        states.push_back(mover->collisionState);
    }
};

class MoverTest : public PhysicsTest {
protected:
    // A hero 1×1 whose collider is a trigger (as the game's), with a mover and a driver.
    HeroDriver* Hero(float x, float y, GameObject* parent = nullptr) {
        GameObject* o = Box("Hero", x, y, {1, 1}, false, true, parent);
        o->AddComponent<CharacterController2D>();
        return o->AddComponent<HeroDriver>();
    }
    static Vec3 Pos(const Behaviour* b) { return b->gameObject()->transform().position(); }
};

}  // namespace

TEST_F(MoverTest, MoverAddsItsOwnBody) {
    HeroDriver* hero = Hero(0, 5);
    EXPECT_NE(hero->GetComponent<Rigidbody2D>(), nullptr);
}

TEST_F(MoverTest, OnFlatGroundReportsBelowEveryFrame) {
    Box("Ground", 0, -0.5f, {40, 1});
    HeroDriver* hero = Hero(0, 2);
    Steps(120);
    // It falls 1.5 units (about 19 frames), then stands: below on every frame from the landing on.
    int landing = -1;
    for (size_t i = 0; i < hero->states.size(); ++i) {
        if (hero->states[i].below) {
            landing = static_cast<int>(i);
            break;
        }
    }
    ASSERT_GT(landing, 10);
    ASSERT_LT(landing, 30);
    for (size_t i = static_cast<size_t>(landing); i < hero->states.size(); ++i) {
        EXPECT_TRUE(hero->states[i].below) << "frame " << i;
        EXPECT_FALSE(hero->states[i].above || hero->states[i].left || hero->states[i].right) << "frame " << i;
    }
    EXPECT_NEAR(Pos(hero).y, 0.5f, EPS);  // flush on the ground
    EXPECT_TRUE(hero->mover->isGrounded());
}

TEST_F(MoverTest, WalkingIntoAWallStopsAtIt) {
    Box("Ground", 0, -0.5f, {40, 1});
    Box("Wall", 3, 2, {1, 4});  // its left face at x = 2.5
    HeroDriver* hero = Hero(0, 0.5f);
    hero->vx = 5;
    Steps(60);
    EXPECT_NEAR(Pos(hero).x, 2.0f, EPS);  // the hero's right face on the wall's left face
    EXPECT_TRUE(hero->states.back().right);
    EXPECT_FALSE(hero->states.back().left);
    EXPECT_TRUE(hero->states.back().below);  // still standing while pushing against the wall
    EXPECT_NEAR(hero->mover->velocity.x, 0.0f, 1e-2f);
}

TEST_F(MoverTest, WalkingLeftIntoAWallSetsLeft) {
    Box("Ground", 0, -0.5f, {40, 1});
    Box("Wall", -3, 2, {1, 4});
    HeroDriver* hero = Hero(0, 0.5f);
    hero->vx = -5;
    Steps(60);
    EXPECT_NEAR(Pos(hero).x, -2.0f, EPS);
    EXPECT_TRUE(hero->states.back().left);
    EXPECT_FALSE(hero->states.back().right);
}

TEST_F(MoverTest, JumpingIntoACeilingReportsAbove) {
    Box("Ground", 0, -0.5f, {40, 1});
    Box("Ceiling", 0, 3.5f, {40, 1});  // its bottom at y = 3
    HeroDriver* hero = Hero(0, 0.5f);
    Steps(2);
    hero->vy = 12;  // would rise 2.4 units: the head meets the ceiling after about 1.9 units
    int aboveFrames = 0;
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        runtime.Step();
        aboveFrames += hero->states.back().above ? 1 : 0;
        highest = std::max(highest, Pos(hero).y);
    }
    EXPECT_EQ(aboveFrames, 1);
    EXPECT_NEAR(highest, 2.5f, EPS);         // the head flush on the ceiling
    EXPECT_TRUE(hero->states.back().below);  // and back on the ground
}

TEST_F(MoverTest, MovingDiagonallyIntoAWallSlidesAlongIt) {
    Box("Wall", 3, 0, {1, 20});
    GameObject* o = Box("Hero", 2, 5, {1, 1}, false, true);
    auto* mover = o->AddComponent<CharacterController2D>();
    Steps(1);
    for (int i = 0; i < 10; ++i) {
        mover->Move({0.3f, -0.2f});
        EXPECT_TRUE(mover->collisionState.right);
        EXPECT_FALSE(mover->collisionState.below);
    }
    EXPECT_NEAR(o->transform().position().x, 2.0f, EPS);  // flush from the start
    EXPECT_NEAR(o->transform().position().y, 3.0f, EPS);  // fell the full 2 units along the wall
}

TEST_F(MoverTest, MovingDiagonallyOntoTheGroundKeepsTheHorizontalPart) {
    Box("Ground", 0, -0.5f, {40, 1});
    GameObject* o = Box("Hero", 0, 0.5f, {1, 1}, false, true);
    auto* mover = o->AddComponent<CharacterController2D>();
    Steps(1);
    mover->Move({0.4f, -0.5f});
    EXPECT_TRUE(mover->collisionState.below);
    EXPECT_NEAR(o->transform().position().x, 0.4f, EPS);
    EXPECT_NEAR(o->transform().position().y, 0.5f, EPS);
}

TEST_F(MoverTest, WalkingOverTheSeamsOfGroundTilesNeverSnags) {
    for (int i = 0; i < 30; ++i) Box("Tile" + std::to_string(i), static_cast<float>(i), -0.5f);
    HeroDriver* hero = Hero(0, 0.5f);
    hero->vx = 5;
    Steps(200);
    for (auto& s : hero->states) EXPECT_FALSE(s.right);
    EXPECT_GT(Pos(hero).x, 15.0f);
    EXPECT_TRUE(hero->states.back().below);
}

TEST_F(MoverTest, StandingInTheCornerOfAWallAndTheGroundKeepsBoth) {
    Box("Ground", 0, -0.5f, {40, 1});
    Box("Wall", 3, 2, {1, 4});
    GameObject* o = Box("Hero", 2, 0.5f, {1, 1}, false, true);
    auto* mover = o->AddComponent<CharacterController2D>();
    Steps(1);
    mover->Move({0.1f, -0.1f});
    EXPECT_TRUE(mover->collisionState.right);
    EXPECT_TRUE(mover->collisionState.below);
    mover->Move({-0.1f, 0});  // walks away from the wall without falling through
    EXPECT_FALSE(mover->collisionState.HasCollision());
    EXPECT_NEAR(o->transform().position().x, 1.9f, EPS);
}

TEST_F(MoverTest, AMoverParentedToAMovingPlatformIsCarried) {
    GameObject* platform = Box("Platform", 0, 0, {4, 1}, true, false);  // top at y = 0.5
    platform->AddComponent<Walker>()->step = {0.05f, 0.02f};
    HeroDriver* hero = Hero(0.5f, 1.0f, platform);  // local (0.5, 1): standing on the platform
    Steps(100);
    const Vec3 p = platform->transform().position();
    EXPECT_NEAR(p.x, 5.0f, EPS);
    EXPECT_NEAR(Pos(hero).x, p.x + 0.5f, EPS);    // carried along
    EXPECT_NEAR(Pos(hero).y, p.y + 1.0f, 2e-2f);  // and standing on it (within the rise of one frame)
    int below = 0;
    for (auto& s : hero->states) below += s.below ? 1 : 0;
    EXPECT_GE(below, 95);
}

TEST_F(MoverTest, MoveWorksInWorldSpaceUnderAScaledRotatedParent) {
    GameObject* parent = runtime.CreateObject("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().localRotation = 90;
    GameObject* o = Box("Hero", 1, 0, {0.5f, 0.5f}, false, true, parent);  // world (10, 2), 1×1
    auto* mover = o->AddComponent<CharacterController2D>();
    Box("Wall", 12, 2, {1, 4});  // left face at 11.5
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, 10.0f, EPS);
    EXPECT_NEAR(o->transform().position().y, 2.0f, EPS);
    mover->Move({3, 0.5f});
    EXPECT_TRUE(mover->collisionState.right);
    EXPECT_NEAR(o->transform().position().x, 11.0f, EPS);
    EXPECT_NEAR(o->transform().position().y, 2.5f, EPS);
}

TEST_F(MoverTest, SwitchedOffItMovesWithoutTests) {
    Box("Wall", 3, 0, {1, 4});
    GameObject* o = Box("Hero", 0, 0, {1, 1}, false, true);
    auto* mover = o->AddComponent<CharacterController2D>();
    Steps(1);
    mover->SetEnabled(false);
    mover->Move({5, 0});
    EXPECT_FALSE(mover->collisionState.HasCollision());
    EXPECT_NEAR(o->transform().position().x, 5.0f, EPS);
}

TEST_F(MoverTest, TriggersOwnCollidersAndMaskedLayersAreNotSolid) {
    Box("Zone", 2, 0, {1, 4}, false, true);          // a trigger
    GameObject* other = Box("Glass", 4, 0, {1, 4});  // on a layer the mask leaves out
    other->layer = 5;
    GameObject* o = Box("Hero", 0, 0, {1, 1}, false, false);
    Box("Sword", 1, 0, {1, 1}, false, false, o);  // a solid child of the hero itself
    auto* mover = o->AddComponent<CharacterController2D>();
    mover->platformMask = ALL_LAYERS & ~LayerBit(5);
    Steps(1);
    mover->Move({6, 0});
    EXPECT_FALSE(mover->collisionState.right);
    EXPECT_NEAR(o->transform().position().x, 6.0f, EPS);
}

TEST_F(MoverTest, DisabledCollidersAreNotSolid) {
    GameObject* wall = Box("HiddenBrick", 2, 0, {1, 4});
    wall->GetComponent<BoxCollider2D>()->SetEnabled(false);
    GameObject* o = Box("Hero", 0, 0, {1, 1}, false, true);
    auto* mover = o->AddComponent<CharacterController2D>();
    Steps(1);
    mover->Move({4, 0});
    EXPECT_NEAR(o->transform().position().x, 4.0f, EPS);
    wall->GetComponent<BoxCollider2D>()->SetEnabled(true);  // solid again at once
    mover->Move({-4, 0});
    EXPECT_TRUE(mover->collisionState.left);
    EXPECT_NEAR(o->transform().position().x, 3.0f, EPS);
}

TEST_F(MoverTest, VelocityIsTheAppliedDisplacementOverTheFrameTime) {
    GameObject* o = Box("Hero", 0, 0, {1, 1}, false, true);
    auto* mover = o->AddComponent<CharacterController2D>();
    Steps(2);  // frame 0 has no frame time; frame 1 has 1/60 s
    mover->Move({0.1f, -0.05f});
    EXPECT_NEAR(mover->velocity.x, 0.1f * 60, 1e-3f);
    EXPECT_NEAR(mover->velocity.y, -0.05f * 60, 1e-3f);
}

TEST_F(MoverTest, HeadStrikingABrickFromBelowIsAContactOfTheHerosTrigger) {
    Box("Ground", 0, -0.5f, {40, 1});
    GameObject* brick = Box("Brick", 0, 3, {1, 1});  // bottom at 2.5
    brick->tag = "Brick";
    HeroDriver* hero = Hero(0, 0.5f);
    Record(hero->gameObject());
    Steps(2);
    hero->vy = 12;
    Steps(30);
    EXPECT_EQ(log.Count("Hero.Enter(Brick)"), 1);
    EXPECT_EQ(log.Count("Hero.Exit(Brick)"), 1);
}

TEST(BoxMoverTest, FreeMoveIsTheWish) {
    const Bounds box{{0, 0}, {1, 1}};
    const BoxMoveResult r = SolveBoxMove(box, {0.3f, -0.7f}, 0.02f, {});
    EXPECT_EQ(r.displacement, (Vec2{0.3f, -0.7f}));
    EXPECT_FALSE(r.state.HasCollision());
}

TEST(BoxMoverTest, StopsFlushOnTheNearestSolidAhead) {
    const Bounds box{{0, 0}, {1, 1}};
    const Bounds solids[] = {{{3, 0}, {1, 1}}, {{2, 0}, {1, 1}}, {{5, 0}, {1, 1}}};
    const BoxMoveResult r = SolveBoxMove(box, {4, 0}, 0.02f, solids);
    EXPECT_NEAR(r.displacement.x, 1.0f, 1e-5f);  // the face at 0.5 meets the solid's face at 1.5
    EXPECT_TRUE(r.state.right);
}

TEST(BoxMoverTest, ASolidSunkDeeperThanTheSkinIsPassedAndAShallowOneIsPushedOut) {
    const Bounds box{{0, 0}, {1, 1}};
    const Bounds deep[] = {{{0.8f, 0}, {1, 1}}};  // overlaps by 0.2
    EXPECT_NEAR(SolveBoxMove(box, {0.5f, 0}, 0.02f, deep).displacement.x, 0.5f, 1e-5f);
    const Bounds shallow[] = {{{0.99f, 0}, {1, 1}}};  // overlaps by 0.01
    const BoxMoveResult r = SolveBoxMove(box, {0.5f, 0}, 0.02f, shallow);
    EXPECT_NEAR(r.displacement.x, -0.01f, 1e-5f);
    EXPECT_TRUE(r.state.right);
}

TEST(BoxMoverTest, SolidsBesideTheBoxWithinTheSkinDoNotStopIt) {
    const Bounds box{{0, 0}, {1, 1}};
    const Bounds beside[] = {{{0, -1}, {10, 1}},
                             {{0, 1.0f - 0.01f}, {10, 1}}};  // floor flush, ceiling 0.01 in
    const BoxMoveResult r = SolveBoxMove(box, {2, 0}, 0.02f, beside);
    EXPECT_NEAR(r.displacement.x, 2.0f, 1e-5f);
    EXPECT_FALSE(r.state.HasCollision());
}
