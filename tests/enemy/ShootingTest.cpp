/*
 * Tests the enemies that shoot or lie in wait: when a cannon and a snowman fire, how a plant rises
 * and sinks, what their balls do in flight and on a hit, and what happens when the hero lands on
 * each. A fixture places the object under test, then the test body moves the hero or pauses the
 * game, steps simulated time with Frames and Seconds, and reads counts, positions and flags.
 * Timings are checked from both sides, with one reading just before the due moment and one just
 * after. Parameterized groups run one body over a table of cases, whose names become the test
 * names.
 */
#include <algorithm>
#include <functional>

#include "enemy/LevelEnemyFixture.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/enemy/CannonBullet.hpp"
#include "game/enemy/EnemyCannon.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/enemy/EnemyFlower.hpp"
#include "game/enemy/EnemyNguoiTuyet.hpp"
#include "game/enemy/TuyetBullet.hpp"
#include "game/world/BaseBrick.hpp"

using engine::Vec3;

namespace {

// A cannon at x 20 facing left, as the template places it, firing at the stretch 5 < x < 15.
class CannonTest : public LevelEnemyFixture {
protected:
    // The cannon is already placed when this body runs, although it is declared below, because
    // member initializers run before the constructor's body. The markers are in place before a
    // test steps its first frame.
    CannonTest() {
        cannon.startFirePos = &Marker("StartFire", {5, 0, 0});
        cannon.endFirePos = &Marker("EndFire", {15, 0, 0});
    }
    EnemyCannon& cannon = Place<EnemyCannon>("EnemyCannon", {20, 5, 0});
};

TEST_F(CannonTest, FiresEveryThreeSecondsOnlyWhileTheHeroIsInItsStretch) {
    Player& hero = Hero({2, 20, 0});  // above the line of fire, so that the balls fly on
    // The hero's x of 2 is outside the stretch, and 7 s is more than two firing periods, so a
    // cannon that ignored the hero would have fired twice by now.
    Seconds(7);
    EXPECT_EQ(Count<CannonBullet>(), 0);

    hero.transform().SetPosition({10, 20, 0});
    // Readings at 2.95 s and 3.05 s bracket the first shot, due 3 s after the hero came in; the
    // second is due at 6 s and read at 6.05 s.
    Seconds(2.95);
    EXPECT_EQ(Count<CannonBullet>(), 0);
    Seconds(0.1);
    EXPECT_EQ(Count<CannonBullet>(), 1);
    Seconds(3);
    EXPECT_EQ(Count<CannonBullet>(), 2);

    // Out and back in: the wait starts again.
    hero.transform().SetPosition({15, 20, 0});
    // x 15 is the end marker's own position and counts as outside, so the bounds are exclusive.
    // Had the old wait run on, a third ball would have come at 9 s, yet at 6.05 + 1.5 + 2.95 =
    // 10.5 s there are still two.
    Seconds(1.5);
    hero.transform().SetPosition({14, 20, 0});
    Seconds(2.95);
    EXPECT_EQ(Count<CannonBullet>(), 2);
    Seconds(0.1);
    EXPECT_EQ(Count<CannonBullet>(), 3);
}

TEST_F(CannonTest, NoBallIsFiredWhileTheGameIsPausedAndAFlyingOneStops) {
    Hero({10, 20, 0});
    Seconds(3.05);
    ASSERT_EQ(Count<CannonBullet>(), 1);
    // The assertion above guarantees that there is exactly one ball, so index 0 exists and is the
    // ball just fired.
    CannonBullet& ball = *runtime->FindObjectsOfType<CannonBullet>()[0];
    game->state = GameState::PAUSE;
    const Vec3 at = ball.transform().position();
    // A pause of one whole firing period: both the cannon's wait and the ball's flight have to
    // stand still for the next two checks to hold.
    Seconds(3);
    EXPECT_EQ(Count<CannonBullet>(), 1);
    ExpectNear(ball.transform().position(), at);
    game->state = GameState::PLAY;
    // At 10 units/s the ball covers about 5 units in half a second, so asking for more than 4
    // leaves room for a few frames.
    Seconds(0.5);
    EXPECT_LT(ball.transform().position().x, at.x - 4);
    game->state = GameState::PAUSE;
    ball.transform().SetPosition({10, -1, 0});  // below the screen: removed even while paused
    // This frame removes the ball, so the reference to it must not be used afterwards.
    Frames(1);
    EXPECT_EQ(Count<CannonBullet>(), 0);
}

// The sign of scaleX is the way the cannon is placed; velocityX is the ball's expected velocity,
// so -1 goes with -10 and 1 with 10.
struct FacingCase {
    float scaleX;
    float velocityX;
};

class CannonFacingTest : public CannonTest, public ::testing::WithParamInterface<FacingCase> {};

// A ball leaves from the muzzle and flies straight, the way the cannon was placed, at 10 units/s.
TEST_P(CannonFacingTest, FiresTheWayItWasPlaced) {
    // The fixture's own cannon would also fire at a hero at x 10 and make the count 2, so it goes
    // first. The cannon member must not be used after this.
    runtime->Destroy(cannon.gameObject());
    auto& placed = Place<EnemyCannon>("EnemyCannon", {20, 5, 0});
    placed.transform().localScale.x = GetParam().scaleX;
    placed.startFirePos = &Marker("StartFire", {5, 0, 0});
    // The stretch reaches to both sides of the cannon at x 20, so the same hero position sets off
    // the shot in either facing.
    placed.endFirePos = &Marker("EndFire", {35, 0, 0});
    Hero({10, 20, 0});
    Seconds(3.05);
    ASSERT_EQ(Count<CannonBullet>(), 1);
    CannonBullet& ball = *runtime->FindObjectsOfType<CannonBullet>()[0];
    EXPECT_EQ(ball.velocity, Vec3(GetParam().velocityX, 0, 0));
    EXPECT_EQ(ball.transform().localScale.x > 0, GetParam().velocityX > 0) << "the picture faces its flight";
    const Vec3 at = ball.transform().position();
    Seconds(1);
    ExpectNear(ball.transform().position(), at + Vec3{GetParam().velocityX, 0, 0}, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Facings, CannonFacingTest,
                         ::testing::Values(FacingCase{-1, -10}, FacingCase{1, 10}));

// One way of harming the cannon. The action gets both the cannon and the hero, so that a case can
// also change the hero first, as the star case does.
struct HarmCase {
    const char* name;
    std::function<void(EnemyCannon&, Player&)> harm;
};

class CannonHarmTest : public CannonTest, public ::testing::WithParamInterface<HarmCase> {};

TEST_P(CannonHarmTest, NothingHurtsTheCannon) {
    // The hero is one unit above the cannon, and x 20 is outside the firing stretch, so no ball
    // gets mixed up in the result.
    Player& hero = Hero({20, 6, 0});
    Frames(1);
    GetParam().harm(cannon, hero);
    // Two more frames give a death or a removal that takes effect later the chance to show before
    // the checks.
    Frames(2);
    EXPECT_FALSE(cannon.died);
    EXPECT_TRUE(cannon.gameObject()->IsAlive());
    EXPECT_TRUE(cannon.GetCollider2D()->enabled());
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->numKilledEnemy, 0);
    EXPECT_FALSE(IsHurt(hero)) << "touching it does nothing to the hero";
}

INSTANTIATE_TEST_SUITE_P(
    Harms, CannonHarmTest,
    ::testing::Values(HarmCase{"BulletFromTheLeft", [](EnemyCannon& c, Player&) { c.EnemyHitBullet(1); }},
                      HarmCase{"BulletFromTheRight", [](EnemyCannon& c, Player&) { c.EnemyHitBullet(-1); }},
                      HarmCase{"Stomp", [](EnemyCannon& c, Player& p) { c.PlayerJumpOnTop(p); }},
                      HarmCase{"Touch", [](EnemyCannon& c, Player& p) { c.PlayerCollision(p); }},
                      HarmCase{"StarTouch",
                               [](EnemyCannon& c, Player& p) {
                                   p.isStar = true;
                                   c.PlayerCollision(p);
                               }},
                      HarmCase{"BumpedBrick",
                               [](EnemyCannon& c, Player&) {
                                   // The brick lies one unit below the cannon's position, as if it
                                   // had been hit from underneath.
                                   engine::GameObject* brick = engine::GameObject::Create("Brick");
                                   brick->transform().SetPosition({20, 4, 0});
                                   brick->AddComponent<engine::BoxCollider2D>();
                                   c.CollisionBrick(*brick->AddComponent<BaseBrick>());
                               }},
                      HarmCase{"Spikes", [](EnemyCannon& c, Player&) { EXPECT_FALSE(c.EnemyDie(1)); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CannonTest, IsLeftOutOfTheKillRatio) {
    // Only the flag is read here, not any figure worked out from it.
    EXPECT_TRUE(cannon.ignoreStar);
}

// Drawn in a level as a polyline with its class, the first and last points bound its stretch.
TEST_F(CannonTest, AStretchDrawnInALevel) {
    engine::GameObject& level = BuildLevel("Routes");
    auto* placed =
        level.transform().Find("Enemies/EnemyCannonPlaced")->gameObject().GetComponent<EnemyCannon>();
    ASSERT_NE(placed, nullptr);
    // The markers are compared with the fifth path of the group, since the index counts from 0,
    // and in order: the start marker has to match the first point.
    EXPECT_EQ(Positions({placed->startFirePos, placed->endFirePos}), PathPoints(level, "Enemies", 4));
    EXPECT_LT(placed->transform().localScale.x, 0) << "faces left, towards its stretch";
}

// What a flying cannonball meets, and what it does then.
struct BallHitCase {
    const char* name;
    std::function<void(LevelEnemyFixture&)> place;  // something in the way at x 16, y 5
    // Also chooses which half of the test applies: a ball that isn't stopped is checked for its
    // position only, a stopped one for its drop and removal.
    bool stops;
    float velocityX;  // after the hit (it was fired left at 10 units/s)
    bool hurtsHero;
};

class CannonBallTest : public LevelEnemyFixture, public ::testing::WithParamInterface<BallHitCase> {};

TEST_P(CannonBallTest, WhatAFlyingBallDoesOnMeeting) {
    // The hero has to exist before the case's place function runs, because the hero cases reach it
    // through game->player and move it into the way.
    Hero({40, 5, 0});  // far away, unless the case moves it
    GetParam().place(*this);
    Player& hero = *game->player.Get();
    CannonBullet& ball = Place<CannonBullet>("CannonBullet", {20, 5, 0});
    Frames(1);
    ball.Fire(-1);
    Seconds(0.6);  // 6 units: it has passed x 16 unless stopped
    // The destroy flag marks a ball that has been stopped. The object itself is still there,
    // falling, which is why its velocity and collider can be read here.
    EXPECT_EQ(ball.destroy, GetParam().stops);
    EXPECT_NEAR(ball.velocity.x, GetParam().velocityX, 1e-4f);
    EXPECT_EQ(IsHurt(hero), GetParam().hurtsHero);
    if (!GetParam().stops) {
        // Fired from x 20 at 10 units/s, after 0.6 s it is at 20 - 6 = 14, so it went through x 16
        // without losing speed.
        EXPECT_NEAR(ball.transform().position().x, 14, 0.01f);
        return;
    }
    // With its collider off, the dropping ball can't hit anything a second time.
    EXPECT_FALSE(ball.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_LT(ball.transform().position().y, 5) << "it drops";
    Seconds(3);
    EXPECT_EQ(Count<CannonBullet>(), 0) << "gone below the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Meetings, CannonBallTest,
    ::testing::Values(BallHitCase{"Hero",
                                  [](LevelEnemyFixture& f) {
                                      // After meeting the hero the ball keeps its direction but
                                      // only a tenth of its speed, from -10 to -1.
                                      f.game->player->transform().SetPosition({16, 5, 0});
                                  },
                                  true, -1, true},
                      BallHitCase{"HeroWithStar",
                                  [](LevelEnemyFixture& f) {
                                      f.game->player->transform().SetPosition({16, 5, 0});
                                      // The star spares the hero, but the ball is stopped just as
                                      // it is by a plain hero.
                                      f.game->player->isStar = true;
                                  },
                                  true, -1, false},
                      BallHitCase{"HeroBlinking",
                                  [](LevelEnemyFixture& f) {
                                      f.game->player->transform().SetPosition({16, 5, 0});
                                      f.game->player->isNotDie = true;
                                  },
                                  true, -1, false},
                      BallHitCase{"Wall",
                                  [](LevelEnemyFixture& f) {
                                      // A wall throws the ball back at a third of its speed, from
                                      // -10 to 10/3.
                                      f.Wall({16, 5, 0}, {1, 3});
                                  },
                                  true, 10.0f / 3, false},
                      BallHitCase{"CannonBase",
                                  [](LevelEnemyFixture& f) {
                                      // Layer 9 is given explicitly, so that the object's name
                                      // alone accounts for the ball flying through.
                                      f.Wall({16, 5, 0}, {1, 3}, 9, "CanonPlatformCollider");
                                  },
                                  false, -10, false},
                      BallHitCase{"SomethingOffLayer9",
                                  [](LevelEnemyFixture& f) {
                                      // The same obstacle on layer 0: the ball flies on at its
                                      // full speed.
                                      f.Wall({16, 5, 0}, {1, 3}, 0);
                                  },
                                  false, -10, false}),
    [](const auto& test) { return std::string(test.param.name); });

class PlantTest : public LevelEnemyFixture {
protected:
    // y 2 is the plant's low point; its rise takes it to y 4.
    EnemyFlower& plant = Place<EnemyFlower>("EnemyFlower", {5, 2, 0});
};

// From a random moment in its first 2 s: up 2 units over 2 s, 1 s up, down over 2 s, 2 s down.
TEST_F(PlantTest, RisesAndSinksEverySevenSeconds) {
    std::vector<float> heights;
    // 20 s at 60 frames a second hold two whole cycles even after the latest start: 2 + 2 * 7 = 16
    // s.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frames(1);
        heights.push_back(plant.transform().position().y);
    }
    EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), 4, 1e-3f);
    EXPECT_NEAR(*std::min_element(heights.begin(), heights.end()), 2, 1e-3f);
    // If the plant never rose, the search would end at index 1200 and fail the limit of 121 frames
    // below.
    const auto firstRise =
        std::find_if(heights.begin(), heights.end(), [](float y) { return y > 2 + 1e-4f; });
    EXPECT_LE(firstRise - heights.begin(), 2 * 60 + 1);
    // Sampling begins at 5 s, after the latest possible start at 2 s. The last sample is t = 690,
    // whose partner at 690 + 420 = 1110 is still inside the 1200 recorded heights.
    for (int t = 5 * 60; t < 12 * 60; t += 30) EXPECT_NEAR(heights[t], heights[t + 7 * 60], 1e-3f) << t;
    EXPECT_EQ(plant.transform().position().x, 5);
}

TEST_F(PlantTest, NeitherFallsNorLeavesByTheScreensBottom) {
    // y -3 is below the screen, where a cannonball would be removed; the plant has to stay alive
    // there.
    plant.transform().SetPosition({5, -3, 0});
    Frames(1);
    plant.Run();
    Seconds(1);
    EXPECT_TRUE(plant.gameObject()->IsAlive());
    EXPECT_FALSE(plant.died);
}

TEST_F(PlantTest, ABulletKillsItAndItSinksBackInOneSecond) {
    // The cycle began between 0 and 2 s, so the plant is now 1.5 to 3.5 s into it: rising, up, or
    // just starting down, and in no case back at the bottom.
    Seconds(3.5);  // risen some way
    ASSERT_GT(plant.transform().position().y, 2.1f);
    plant.EnemyHitBullet(1);
    EXPECT_TRUE(plant.died);
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(plant.animator->currentState(), "EnemyFlowerDie");
    EXPECT_FALSE(plant.GetCollider2D()->enabled());
    // Just before the second is over the dead plant still exists and is still above its low point;
    // 0.05 s later it is gone, and the plant reference with it.
    Seconds(0.98);
    EXPECT_GT(plant.transform().position().y, 2);
    EXPECT_EQ(Count<EnemyFlower>(), 1);
    Seconds(0.05);
    EXPECT_EQ(Count<EnemyFlower>(), 0);
}

TEST_F(PlantTest, PausingFreezesItAndResumeGoesOn) {
    Seconds(3);
    PauseGame();
    const float y = plant.transform().position().y;
    Seconds(5);
    EXPECT_EQ(plant.transform().position().y, y);
    ResumeGame();
    // Waiting 5 s rather than a full cycle of 7 s matters, since after 7 s the height would be the
    // same again. Paused 1 to 3 s into its cycle, the plant is high; 5 s on it is down or in the
    // first half of a new rise.
    Seconds(5);
    EXPECT_NE(plant.transform().position().y, y);
}

// A snowman standing on the ground at x 10 (the floor's top at y 1).
class SnowmanTest : public LevelEnemyFixture {
protected:
    SnowmanTest() { Wall({10, 0.5f, 0}, {40, 1}); }
    EnemyNguoiTuyet& snowman = Place<EnemyNguoiTuyet>("EnemyNguoiTuyet", {10, 2, 0});
    // The centre's height at rest: the floor's top at 1 plus half the collider's height.
    float StandingY() const { return 1 + snowman.GetCollider2D()->size.y / 2; }
};

TEST_F(SnowmanTest, StartsRaisedAndSettlesOntoItsGroundOnceWoken) {
    Hero({3, 1.5f, 0});
    Frames(1);
    // Placed at y 2, the snowman has raised itself by one unit in its first frame.
    EXPECT_NEAR(snowman.transform().position().y, 3, 1e-4f);
    Seconds(1);
    EXPECT_NEAR(snowman.transform().position().y, 3, 1e-4f) << "still until woken";
    snowman.Run();
    Seconds(1);
    EXPECT_NEAR(snowman.transform().position().y, StandingY(), 0.05f);
}

TEST_F(SnowmanTest, AlwaysFacesTheHeroAndNothingElseTurnsIt) {
    Player& hero = Hero({14, 1.5f, 0});
    Frames(2);
    EXPECT_EQ(snowman.direct, 1);
    EXPECT_GT(snowman.transform().localScale.x, 0);
    // Neither a call without a marker nor one with a marker may change the direction; only the
    // hero's side decides it.
    snowman.ChangeDirect(nullptr);
    snowman.ChangeDirect(Marker("Turn", {9, 2, 0}).AddComponent<EnemyChangeDirect>());
    EXPECT_EQ(snowman.direct, 1);
    hero.transform().SetPosition({4, 1.5f, 0});
    Frames(1);
    EXPECT_EQ(snowman.direct, -1);
    EXPECT_LT(snowman.transform().localScale.x, 0);
}

// The first snowball 0.5 s after waking, then one every 2.5 s, towards the hero.
TEST_F(SnowmanTest, ThrowsEveryTwoAndAHalfSecondsTowardsTheHero) {
    Hero({16, 1.5f, 0});
    Frames(1);
    snowman.Run();
    // Taken before another frame is stepped, so the first throw is measured from the moment of
    // waking.
    const double woken = engine::Time::time();
    EXPECT_EQ(snowman.animator->currentState(), "NguoiTuyetNem");
    // Weak references, so that an entry doesn't dangle if its ball is removed while the loop is
    // still running.
    std::vector<engine::Weak<TuyetBullet>> seen;
    std::vector<double> throws;
    // 6 s cover the throws due at 0.5, 3 and 5.5 s and end before the fourth at 8 s.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frames(1);
        for (TuyetBullet* ball : runtime->FindObjectsOfType<TuyetBullet>()) {
            if (std::find(seen.begin(), seen.end(), ball) != seen.end()) continue;
            seen.emplace_back(ball);
            throws.push_back(engine::Time::time());
            EXPECT_EQ(ball->velocity.x, 10) << "towards the hero on its right";
            EXPECT_EQ(snowman.animator->currentState(), "NguoiTuyetIdle");
        }
    }
    ASSERT_EQ(throws.size(), 3u);
    // The throws are noticed frame by frame, so a frame and a half of tolerance is allowed.
    EXPECT_NEAR(throws[0] - woken, 0.5, 1.5 / 60);
    EXPECT_NEAR(throws[1] - throws[0], 2.5, 1.5 / 60);
    EXPECT_NEAR(throws[2] - throws[1], 2.5, 1.5 / 60);
}

class SnowballTest : public LevelEnemyFixture {
protected:
    // Places a ball at (10, 5) and fires it without stepping a frame, so a caller can read the
    // launch velocity as Fire set it.
    TuyetBullet& Throw(int direct) {
        TuyetBullet& ball = Place<TuyetBullet>("TuyetBullet", {10, 5, 0});
        ball.Fire(direct);
        return ball;
    }
};

TEST_F(SnowballTest, RightThrowsAreAlwaysTenAndTenLeftThrowsVary) {
    for (int i = 0; i < 20; ++i) {
        TuyetBullet& ball = Throw(1);
        EXPECT_EQ(ball.velocity, Vec3(10, 10, 0));
        EXPECT_GT(ball.transform().localScale.x, 0);
    }
    // The starting values lie outside the expected ranges on the far side, so the first throw
    // replaces all four.
    float minX = 0, maxX = -100, minY = 100, maxY = 0;
    // With evenly spread speeds, the chance that 200 throws all miss a given twentieth of a range
    // is 0.95 to the power 200, about 1 in 29,000, so the span checks below hardly ever fail by
    // luck.
    for (int i = 0; i < 200; ++i) {
        TuyetBullet& ball = Throw(-1);
        minX = std::min(minX, ball.velocity.x);
        maxX = std::max(maxX, ball.velocity.x);
        minY = std::min(minY, ball.velocity.y);
        maxY = std::max(maxY, ball.velocity.y);
        EXPECT_LT(ball.transform().localScale.x, 0);
    }
    EXPECT_GE(minX, -12);
    EXPECT_LE(maxX, -8);
    EXPECT_GE(minY, 6);
    EXPECT_LE(maxY, 12);
    // Spanned, not only bounded: 200 throws come within a twentieth of each end of the ranges.
    EXPECT_LE(minX, -11.8f) << "left throws vary in speed";
    EXPECT_GE(maxX, -8.2f);
    EXPECT_LE(minY, 6.3f) << "and in height";
    EXPECT_GE(maxY, 11.7f);
}

TEST_F(SnowballTest, FliesInAnArcThroughWallsAndEnemies) {
    // The wall spans y 2 to 8. The ball reaches x 12 after 0.2 s at y 5 + 2 - 0.6 = 6.4, so its
    // path really goes through it.
    Wall({12, 5, 0}, {1, 6});
    TuyetBullet& ball = Throw(1);
    Seconds(1);
    EXPECT_FALSE(ball.destroy);
    ExpectNear(ball.transform().position(), {20, 5 + 10 - 15, 0}, 0.3f);  // x + 10 t, y + 10 t - 15 t²
}

struct SnowballHitCase {
    const char* name;
    bool star, blinking, hurt;
};

class SnowballHitTest : public SnowballTest, public ::testing::WithParamInterface<SnowballHitCase> {};

// It drops on meeting the hero whether or not the hero could be hurt.
TEST_P(SnowballHitTest, DropsOnTheHero) {
    // After 0.1 s the ball is at x 11, y 5 + 1 - 0.15 = 5.85, right where the hero stands.
    Player& hero = Hero({11, 5.8f, 0});  // in the rising arc
    hero.isStar = GetParam().star;
    hero.isNotDie = GetParam().blinking;
    Frames(1);
    TuyetBullet& ball = Throw(1);
    Seconds(0.3);
    EXPECT_TRUE(ball.destroy);
    EXPECT_EQ(IsHurt(hero), GetParam().hurt);
    // As with the cannonball, a tenth of the speed is left: 10 becomes 1.
    EXPECT_NEAR(ball.velocity.x, 1, 1e-4f);
    EXPECT_FALSE(ball.GetComponent<engine::BoxCollider2D>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Heroes, SnowballHitTest,
                         ::testing::Values(SnowballHitCase{"Plain", false, false, true},
                                           SnowballHitCase{"WithStar", true, false, false},
                                           SnowballHitCase{"Blinking", false, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// What landing on one kind of enemy does; kind is both the name it is placed by and the name of
// the test.
struct LandingCase {
    const char* kind;
    bool bounces, hurts, squashed;
};

class LandingTest : public LevelEnemyFixture, public ::testing::WithParamInterface<LandingCase> {};

// The hero comes down on it: a plant hurts, a snowman is squashed, a cannon is a mere block.
TEST_P(LandingTest, TheHeroLandsOnIt) {
    // The block's top is at y 9.5, which gives the enemy something to stand on.
    Wall({5, 9, 0}, {4, 1});
    Enemy& enemy = Place<Enemy>(GetParam().kind, {5, 10, 0});
    // The snowman raises itself in its first frame, so the drop height has to be taken from its
    // position after that frame.
    Frames(1);
    Player& hero = DroppedHero(enemy.transform().position() + Vec3{0, 1.6f, 0});
    EXPECT_EQ(Bounced(hero, 1), GetParam().bounces);
    EXPECT_EQ(IsHurt(hero), GetParam().hurts);
    EXPECT_EQ(enemy.died, GetParam().squashed);
    EXPECT_EQ(game->score, GetParam().squashed ? 100 : 0);
    if (!GetParam().squashed) return;
    // Only the snowman case gets this far, which is why its animation can be named outright.
    EXPECT_EQ(enemy.animator->currentState(), "NguoiTuyetDie");
    EXPECT_FALSE(enemy.GetCollider2D()->enabled());
    Seconds(1.05);
    EXPECT_EQ(Count<Enemy>(), 0) << "gone a second after";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LandingTest,
                         ::testing::Values(LandingCase{"EnemyFlower", true, true, false},
                                           LandingCase{"EnemyNguoiTuyet", true, false, true},
                                           LandingCase{"EnemyCannon", false, false, false}),
                         [](const auto& test) { return std::string(test.param.kind); });

}  // namespace
