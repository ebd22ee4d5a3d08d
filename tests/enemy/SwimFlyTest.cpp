/*
 * Tests the enemies that swim or fly: routes along waypoints, the leaping fish, the darting fish
 * set off by the hero, the bubbles they give off, and what a stomp or a bullet does to them. Route
 * markers are assigned before the first frame is stepped, then Run wakes the enemy where the test
 * needs it moving. Positions are then compared with distances worked out from speed and time,
 * mostly at 2 units/s. Tests shared by several kinds take the kind's name as their parameter and
 * handle the enemy through its base class, with casts where a kind needs its own markers.
 */
#include <algorithm>

#include "enemy/LevelEnemyFixture.hpp"
#include "game/enemy/Boss.hpp"
#include "game/enemy/Boss2.hpp"
#include "game/enemy/EnemyCa.hpp"
#include "game/enemy/EnemyCaChim.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/enemy/EnemyFly.hpp"
#include "game/enemy/EnemyFlyCa.hpp"
#include "game/world/SwimBubble.hpp"

using engine::Vec3;

namespace {

using Markers = std::vector<engine::Weak<engine::GameObject>>;

// Wraps the cast to a concrete kind, so that the case table can hold a plain function pointer for
// each one. The cast is unchecked: T must be the class that the enemy really has.
template <typename T>
void SetRoute(Enemy& enemy, const Markers& route) {
    static_cast<T&>(enemy).moveSteps = route;
}

// kind and setRoute have to name the same class, because SetRoute casts without checking.
struct RouteCase {
    const char* kind;
    void (*setRoute)(Enemy&, const Markers&);
};

class RouteTest : public LevelEnemyFixture, public ::testing::WithParamInterface<RouteCase> {};

// Three waypoints, the second leg climbing: every kind that flies a route shuttles 0, 1, 2, 1, 0,
// 1 and faces each leg's way as it sets off.
TEST_P(RouteTest, ShuttlesAlongItsWaypointsFacingEachLeg) {
    const std::vector<Vec3> points{{2, 5, 0}, {6, 5, 0}, {8, 7, 0}};
    // Placed far from the route, so that standing on the first waypoint straight after Run shows
    // that Run itself put the enemy there.
    Enemy& enemy = Place<Enemy>(GetParam().kind, {20, 20, 0});
    GetParam().setRoute(enemy, Route(points));
    Frames(1);
    enemy.Run();
    ExpectNear(enemy.transform().position(), points[0]);

    // The facing of each leg, read a little after it has begun.
    std::vector<int> visits{0};
    std::vector<bool> facesRight;
    // A countdown in frames. It passes zero once and goes on below it, so each leg is read a
    // single time until the next arrival sets it to 10 again.
    int readFacingIn = 10;
    // Five legs at 2 units/s take 2 + 1.41 + 1.41 + 2 + 2 = 8.8 s, and the sixth facing is read 10
    // frames later, within the limit of 10 s.
    for (int frame = 0; frame < 10 * 60 && facesRight.size() < 6; ++frame) {
        Frames(1);
        if (--readFacingIn == 0) facesRight.push_back(enemy.transform().localScale.x > 0);
        for (int k = 0; k < 3; ++k) {
            // Leaving out the last visited waypoint keeps a stay of several frames near it from
            // being counted twice.
            if (k != visits.back() && Vec3::Distance(enemy.transform().position(), points[k]) < 1e-3f) {
                visits.push_back(k);
                readFacingIn = 10;
            }
        }
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 1, 0, 1}));
    // The six facings belong to the legs 0-1, 1-2, 2-1, 1-0, 0-1 and the start of 1-2, one leg
    // more than the visits have completed.
    EXPECT_EQ(facesRight, (std::vector<bool>{true, true, false, false, true, true}));
}

TEST_P(RouteTest, FliesAtTheLengthOfItsWalkingVelocity) {
    Enemy& enemy = Place<Enemy>(GetParam().kind, {20, 20, 0});
    enemy.walkVelocity = {3, 4};  // 5 units per second
    GetParam().setRoute(enemy, Route({{0, 5, 0}, {10, 5, 0}}));
    Frames(1);
    enemy.Run();
    // At 5 units/s the 10 units take 2 s, so at 1.9 s the enemy is still about half a unit short.
    Seconds(1.9);
    EXPECT_LT(enemy.transform().position().x, 10 - 1e-3f);
    Seconds(0.1);
    ExpectNear(enemy.transform().position(), {10, 5, 0});
}

// The leg goes on from where it stopped and takes just the rest of its time.
TEST_P(RouteTest, PausingFreezesTheRouteAndResumeContinuesIt) {
    Enemy& enemy = Place<Enemy>(GetParam().kind, {20, 20, 0});
    GetParam().setRoute(enemy, Route({{0, 5, 0}, {10, 5, 0}}));  // 5 s at 2 units/s
    Frames(1);
    enemy.Run();
    Seconds(2);
    PauseGame();
    const Vec3 frozen = enemy.transform().position();
    // The pause is longer than the 3 s the leg has left, so a route that ran on would already have
    // reached its end.
    Seconds(4);
    ExpectNear(enemy.transform().position(), frozen);
    ResumeGame();
    // 2 + 2.9 = 4.9 s of the 5 s leg have been flown, leaving the enemy near x 9.8.
    Seconds(2.9);
    EXPECT_LT(enemy.transform().position().x, 10 - 1e-3f);
    Seconds(0.1);
    ExpectNear(enemy.transform().position(), {10, 5, 0});
}

INSTANTIATE_TEST_SUITE_P(Kinds, RouteTest,
                         ::testing::Values(RouteCase{"EnemyCa", SetRoute<EnemyCa>},
                                           RouteCase{"EnemyFly", SetRoute<EnemyFly>},
                                           RouteCase{"Boss", SetRoute<Boss>},
                                           RouteCase{"Boss2", SetRoute<Boss2>}),
                         [](const auto& test) { return std::string(test.param.kind); });

// Adds nothing to the fixture; it only gives the tests of single kinds a suite of their own.
class SwimFlyTest : public LevelEnemyFixture {};

TEST_F(SwimFlyTest, AFishIsNotTurnedByMarkersOrOtherEnemies) {
    auto& fish = Place<EnemyCa>("EnemyCa", {20, 20, 0});
    fish.moveSteps = Route({{0, 5, 0}, {10, 5, 0}});
    Frames(1);
    fish.Run();
    Seconds(0.5);
    const float scaleX = fish.transform().localScale.x;
    // Both forms of the call, without a marker and with one, have to leave the picture's facing
    // alone.
    fish.ChangeDirect(nullptr);
    fish.ChangeDirect(Marker("Turn", {2, 5, 0}).AddComponent<EnemyChangeDirect>());
    EXPECT_EQ(fish.transform().localScale.x, scaleX);
    // 0.5 + 4.5 s make up the 5 s that 10 units take, so the calls didn't disturb the route
    // either.
    Seconds(4.5);
    ExpectNear(fish.transform().position(), {10, 5, 0});
}

TEST_F(SwimFlyTest, AFishSwimsInItsParentsFrame) {
    engine::GameObject& water = Marker("Water", {100, 0, 0});
    auto& fish = Place<EnemyCa>("EnemyCa", {0, 0, 0});
    fish.transform().SetParent(&water.transform());
    auto route = Route({{100, 5, 0}, {104, 5, 0}});
    // The markers move with the water just as the fish does, so the route stays the same relative
    // to their parent.
    for (auto& step : route) step->transform().SetParent(&water.transform());
    fish.moveSteps = route;
    Frames(1);
    fish.Run();
    // Shifted while the fish is under way: a route held in world coordinates would end at x 104,
    // while one held relative to the parent ends at 104 + 50 = 154.
    water.transform().localPosition.x += 50;  // the water, with fish and markers, moves on
    Seconds(2);
    ExpectNear(fish.transform().position(), {154, 5, 0});
}

// With a waypoint gone the enemy logs and stays; the game goes on.
TEST_F(SwimFlyTest, ARouteWithoutTwoWaypointsLeavesTheEnemyWhereItIs) {
    auto& flyer = Place<EnemyFly>("EnemyFly", {3, 4, 0});
    // A single waypoint makes no leg. The enemy isn't moved to that point either, yet it still
    // counts as running.
    flyer.moveSteps = Route({{0, 5, 0}});
    Frames(1);
    flyer.Run();
    Seconds(1);
    ExpectNear(flyer.transform().position(), {3, 4, 0});
    EXPECT_TRUE(flyer.running);
}

// Drawn in a level as polylines with their class, they take the polyline's points as their route.
TEST_F(SwimFlyTest, RoutesDrawnInALevel) {
    engine::GameObject& level = BuildLevel("Routes");
    auto* flyer = level.transform().Find("Enemies/EnemyFlyPlaced")->gameObject().GetComponent<EnemyFly>();
    auto* fish = level.transform().Find("Enemies/EnemyCaPlaced")->gameObject().GetComponent<EnemyCa>();
    auto* darter =
        level.transform().Find("Enemies/EnemyFlyCaPlaced")->gameObject().GetComponent<EnemyFlyCa>();
    ASSERT_TRUE(flyer && fish && darter);
    EXPECT_EQ(Positions(flyer->moveSteps), PathPoints(level, "Enemies", 1));
    EXPECT_EQ(Positions(fish->moveSteps), PathPoints(level, "Enemies", 2));
    EXPECT_EQ(Positions({darter->moveFrom, darter->moveTo}), PathPoints(level, "Enemies", 3));
    // The second point is read below, so the number of points is settled first.
    ASSERT_EQ(flyer->moveSteps.size(), 3u);
    Frames(1);
    flyer->Run();
    Seconds(2);  // 4 units at 2 units/s
    ExpectNear(flyer->transform().position(), PathPoints(level, "Enemies", 1)[1]);
}

// dies decides every expectation at once: either the enemy is killed and scores, or the hero is
// hurt and the score stays 0.
struct StompCase {
    const char* kind;
    bool dies;  // else the hero is hurt and the enemy goes on
};

class StompTest : public LevelEnemyFixture, public ::testing::WithParamInterface<StompCase> {};

// The hero comes down on it: a flying fish or a flyer is knocked down, falls as it was, not
// turned over, and scores; a fish or a darting fish hurts the hero. The hero bounces either way.
TEST_P(StompTest, TheHeroLandsOnIt) {
    Enemy& enemy = Place<Enemy>(GetParam().kind, {5, 10, 0});
    Player& hero = DroppedHero({5, 11.5f, 0});
    EXPECT_TRUE(Bounced(hero, 1));
    EXPECT_EQ(enemy.died, GetParam().dies);
    // Exactly one of the two suffers: the hero is hurt when the enemy survives, and only then.
    EXPECT_EQ(IsHurt(hero), !GetParam().dies);
    EXPECT_EQ(game->score, GetParam().dies ? 100 : 0);
    EXPECT_EQ(game->numKilledEnemy, GetParam().dies ? 1 : 0);
    if (!GetParam().dies) return;
    EXPECT_GT(enemy.transform().localScale.y, 0) << "not turned over";
    EXPECT_FALSE(enemy.GetCollider2D()->enabled());
    Seconds(4);
    EXPECT_EQ(Count<Enemy>(), 0) << "fallen below the screen and removed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, StompTest,
                         ::testing::Values(StompCase{"EnemyCa", false}, StompCase{"EnemyFlyCa", false},
                                           StompCase{"EnemyCaChim", true}, StompCase{"EnemyFly", true}),
                         [](const auto& test) { return std::string(test.param.kind); });

class BubbleTest : public LevelEnemyFixture, public ::testing::WithParamInterface<const char*> {
public:
    // The bubbles first seen during `seconds`.
    int NewBubbles(double seconds) {
        // Counts the bubbles not met before, in this call or an earlier one. Bubbles still
        // floating when the enemy dies are therefore not taken for new ones.
        int made = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            for (SwimBubble* bubble : runtime->FindObjectsOfType<SwimBubble>()) {
                if (std::find(seen.begin(), seen.end(), bubble) != seen.end()) continue;
                seen.emplace_back(bubble);
                ++made;
                EXPECT_TRUE(bubble->running);
                EXPECT_GE(bubble->transform().localScale.x, 1);
                EXPECT_LE(bubble->transform().localScale.x, 1.5f);
            }
        }
        return made;
    }
    // Kept across calls of NewBubbles, and weak so that a bubble removed in the meantime doesn't
    // leave a dangling entry.
    std::vector<engine::Weak<SwimBubble>> seen;
};

// Bubbles every 0.3 to 0.9 s from waking until death.
TEST_P(BubbleTest, GivesOffBubblesFromWakingUntilItDies) {
    Enemy& enemy = Place<Enemy>(GetParam(), {5, 10, 0});
    // Only the darting fish is given markers here; the other kind gives off its bubbles without a
    // route.
    if (auto* darter = dynamic_cast<EnemyFlyCa*>(&enemy)) {
        darter->moveFrom = &Marker("From", {5, 10, 0});
        darter->moveTo = &Marker("To", {5, 14, 0});
    }
    EXPECT_EQ(NewBubbles(2), 0) << "not before it is woken";
    enemy.Run();
    // In 9 s, gaps of 0.9 s make 10 bubbles and gaps of 0.3 s make 30; the upper limit leaves room
    // for one more.
    const int made = NewBubbles(9);
    EXPECT_GE(made, 10);
    EXPECT_LE(made, 31);
    enemy.EnemyHitBullet(1);
    EXPECT_EQ(NewBubbles(2), 0) << "none once dead";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BubbleTest, ::testing::Values("EnemyCa", "EnemyFlyCa"));

// The flyer, unlike the fish, is turned by a marker: its picture is mirrored until its next leg.
TEST_F(SwimFlyTest, AFlyerTurnedByAMarkerFacesItsRouteAgainOnItsNextLeg) {
    auto& flyer = Place<EnemyFly>("EnemyFly", {20, 20, 0});
    flyer.moveSteps = Route({{0, 5, 0}, {4, 5, 0}, {8, 5, 0}});
    Frames(1);
    flyer.Run();
    Seconds(0.5);
    ASSERT_GT(flyer.transform().localScale.x, 0);
    flyer.ChangeDirect(nullptr);
    EXPECT_LT(flyer.transform().localScale.x, 0);
    // Each leg is 4 units, or 2 s, so at 0.5 + 2 = 2.5 s the second leg has begun and set the
    // facing anew.
    Seconds(2);  // on to its second leg, still rightwards
    EXPECT_GT(flyer.transform().localScale.x, 0);
}

class BulletTest : public LevelEnemyFixture, public ::testing::WithParamInterface<const char*> {};

// A bullet flying left throws any of them left, upside down, and whatever moved it stops at once.
TEST_P(BulletTest, ABulletThrowsItLeftAndStopsItsMotion) {
    Enemy& enemy = Place<Enemy>(GetParam(), {5, 10, 0});
    // The legs are 20 units long, so the enemy is still in mid-leg, moving right, when the bullet
    // strikes half a second later.
    if (auto* fish = dynamic_cast<EnemyCa*>(&enemy)) fish->moveSteps = Route({{5, 10, 0}, {25, 10, 0}});
    if (auto* flyer = dynamic_cast<EnemyFly*>(&enemy)) flyer->moveSteps = Route({{5, 10, 0}, {25, 10, 0}});
    if (auto* darter = dynamic_cast<EnemyFlyCa*>(&enemy)) {
        darter->moveFrom = &Marker("From", {5, 10, 0});
        darter->moveTo = &Marker("To", {25, 10, 0});
        // The dart starts by the distance in x alone, so a hero 8 units below the start still sets
        // it off.
        Hero({5, 2, 0});
    }
    Frames(1);
    enemy.Run();
    Seconds(0.5);
    enemy.EnemyHitBullet(-1);
    EXPECT_TRUE(enemy.died);
    EXPECT_LT(enemy.transform().localScale.y, 0);
    EXPECT_EQ(enemy.currentVelocity, Vec3(-5, 10, 0));
    EXPECT_EQ(game->score, 100);
    const Vec3 at = enemy.transform().position();
    Seconds(0.5);
    // The throw's 5 units/s to the left make 2.5 units in half a second. Had the old motion to the
    // right gone on at 2 units/s, the result would be a whole unit off.
    EXPECT_NEAR(enemy.transform().position().x, at.x - 2.5f, 0.05f) << "only the throw moves it";
    // EnemyDie returns false for an enemy that is already dead, and the kill count stays at 1.
    EXPECT_FALSE(enemy.EnemyDie(1)) << "a second kill counts nothing";
    EXPECT_EQ(game->numKilledEnemy, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BulletTest,
                         ::testing::Values("EnemyCa", "EnemyCaChim", "EnemyFly", "EnemyFlyCa"));

TEST_F(SwimFlyTest, AFlyingFishLeapsFromItsWaterLineAndRestsNearItsStart) {
    auto& fish = Place<EnemyCaChim>("EnemyCaChim", {10, 3, 0});
    Frames(1);
    fish.Run();
    float peak = 3;
    int rests = 0, restFrames = 0;
    bool wasWaiting = false;
    for (int frame = 0; frame < 40 * 60 && rests < 3; ++frame) {
        Frames(1);
        const Vec3 at = fish.transform().position();
        // The peak is taken from the first leap only; later ones just serve to count the rests.
        if (rests == 0) peak = std::max(peak, at.y);
        if (fish.waitingToJump) {
            // An exact comparison: while it waits, the fish is back on its starting height, not
            // merely close to it, though up to 2 units away in x.
            EXPECT_EQ(at.y, 3);
            EXPECT_NEAR(at.x, 10, 2.0001f);
            ++restFrames;
        } else if (wasWaiting) {
            // Reached in the first frame after a rest, when restFrames holds its whole length: 120
            // frames at 60 a second are 2 s.
            EXPECT_NEAR(restFrames, 120, 1) << "rests 2 s";
            ++rests;
            restFrames = 0;
        }
        wasWaiting = fish.waitingToJump;
    }
    EXPECT_EQ(rests, 3);
    // 20 units/s up against 0.3 times the level gravity.
    EXPECT_NEAR(peak - 3, 20 * 20 / (2 * 9.0f), 0.3f);
}

TEST_F(SwimFlyTest, AStompedFlyingFishFallsAndGoesOnlyFiveBelowTheScreen) {
    auto& fish = Place<EnemyCaChim>("EnemyCaChim", {10, 3, 0});
    Player& hero = Hero({30, 0, 0});
    Frames(1);
    fish.Run();
    // A slow fall, so that where it goes shows to a hundredth.
    game->gravity = -0.6f;
    // Capping the fall at 0.6 units/s makes it at most 0.01 units a frame, which is how finely the
    // height of removal can be read.
    game->minVelocityY = -0.6f;
    fish.PlayerJumpOnTop(hero);
    // Clears whatever speed the stomp gave, so the fish falls straight from rest.
    fish.currentVelocity = {};
    // Tells the loop when the fish has been removed; the plain reference can't be used after that.
    engine::Weak<EnemyCaChim> alive(&fish);
    float lowest = 3;
    // From y 3 to y -5 are 8 units, a little over 13 s at the capped speed, well within the 30 s.
    for (int frame = 0; frame < 30 * 60 && alive.Get(); ++frame) {
        // Read before the frame is stepped, so the last value kept is the height just before the
        // removal.
        lowest = alive->transform().position().y;
        Frames(1);
    }
    EXPECT_EQ(alive.Get(), nullptr) << "removed once it is well below the screen";
    EXPECT_LT(lowest, -4.95f) << "not at the screen's edge";
    EXPECT_GE(lowest, -5.0f);
}

TEST_F(SwimFlyTest, AFlyingFishStaysStillUntilWoken) {
    auto& fish = Place<EnemyCaChim>("EnemyCaChim", {10, 3, 0});
    Seconds(2);
    ExpectNear(fish.transform().position(), {10, 3, 0});
}

class DartTest : public LevelEnemyFixture {
protected:
    // The fish already exists here, as its member initializer runs before this body. It is placed
    // at the origin, away from moveFrom, so its later position shows that it went to its start by
    // itself.
    DartTest() {
        fish.moveFrom = &Marker("From", {10, 2, 0});
        fish.moveTo = &Marker("To", {10, 8, 0});  // 6 units: 3 s at 2 units/s
    }
    EnemyFlyCa& fish = Place<EnemyFlyCa>("EnemyFlyCa", {0, 0, 0});
};

TEST_F(DartTest, WaitsAtItsStartUntilTheHeroIsWithinThreeUnits) {
    // x 13 is exactly 3 units from the start, and that is not yet near enough.
    Player& hero = Hero({13, 0, 0});
    Frames(1);
    ExpectNear(fish.transform().position(), {10, 2, 0});
    Seconds(3);
    ExpectNear(fish.transform().position(), {10, 2, 0});
    // Now 2.9 units away in x, but about 3.5 in a straight line because of the 2 units in height:
    // only the distance in x counts.
    hero.transform().SetPosition({12.9f, 0, 0});
    Seconds(3);
    ExpectNear(fish.transform().position(), {10, 8, 0});
}

// The dart starts once and keeps its rhythm whatever the hero does: to moveTo, 1 s, back, 2 s.
TEST_F(DartTest, StartsOnceAndGoesOnWhateverTheHeroDoes) {
    Player& hero = Hero({11, 0, 0});
    Frames(1);
    EXPECT_TRUE(fish.runFly);
    hero.transform().SetPosition({50, 0, 0});
    Seconds(1.5);
    hero.transform().SetPosition({10, 0, 0});  // near again mid-dart: no new start
    // 1.5 + 1.5 s complete the 3 s dart. Had the hero's return started it again, the fish wouldn't
    // be at the far end yet.
    Seconds(1.5);
    ExpectNear(fish.transform().position(), {10, 8, 0});
    // One second of waiting at the top and 3 s back down; the 2 s wait and the next 3 s dart
    // follow, ending 12 s after the start.
    Seconds(1 + 3);
    ExpectNear(fish.transform().position(), {10, 2, 0});
    Seconds(2);
    ExpectNear(fish.transform().position(), {10, 2, 0});
    Seconds(3);
    ExpectNear(fish.transform().position(), {10, 8, 0});
}

TEST_F(DartTest, PausingFreezesTheDartAndResumeContinuesIt) {
    Hero({11, 0, 0});
    // One second into the dart the fish has risen 2 of its 6 units.
    Seconds(1);
    PauseGame();
    const Vec3 frozen = fish.transform().position();
    Seconds(3);
    ExpectNear(fish.transform().position(), frozen);
    ResumeGame();
    // Together with the second before the pause this makes 2.9 of the 3 s, which leaves the fish
    // near y 7.8.
    Seconds(1.9);
    EXPECT_LT(fish.transform().position().y, 8 - 1e-3f);
    Seconds(0.1);
    ExpectNear(fish.transform().position(), {10, 8, 0});
}

}  // namespace
