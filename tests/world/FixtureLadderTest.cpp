/*
 * Checks platforms that follow waypoints, fall or tilt, and how they take a hero on, carry it and
 * let it go. MakeLadder sets the type, direction and waypoints before the first frame; the tests
 * then step a counted number of frames and compare the surface's position, speed or tilt with
 * hand-worked values. For a rider, the hero first spends at least one frame elsewhere, StandOn
 * lands it on the surface, and the following Step lets the platform notice it. The expected
 * numbers rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/world/Ladder.hpp"
#include "game/world/LadderOb.hpp"
#include "world/FixtureTestWorld.hpp"

using engine::Vec3;
using Type = Ladder::LadderType;

namespace {

class FixtureLadderTest : public FixtureTestWorld {
protected:
    // The shipped platform at `at` (its surface is 3 x 0.5 units) with markers at `steps`.
    Ladder* MakeLadder(Type type, Vec3 at, const std::vector<Vec3>& steps = {}, int direct = 1) {
        Ladder* ladder = Place("Ladder", at)->GetComponent<Ladder>();
        ladder->ladderType = type;
        ladder->moveStepDirect = direct;
        // Appended in order, so a position in steps is also the waypoint's number.
        for (size_t i = 0; i < steps.size(); ++i) ladder->moveSteps.emplace_back(Marker("Step" + std::to_string(i), steps[i]));
        return ladder;
    }
    static Vec3 SurfaceAt(const Ladder& ladder) { return ladder.ladderOb->transform().position(); }
    // The hero stands on the surface of a platform at `at`, `dx` off its centre.
    void StandOn(Player& hero, Vec3 at, float dx = 0) {
        // Half the surface's height (0.25), half the hero's (0.5) and a gap of 0.05 put the centre
        // 0.8 above the platform's. The move down by 0.2 is longer than the gap, so it ends on the
        // surface.
        hero.transform().localPosition = {at.x + dx, at.y + 0.25f + 0.5f + 0.05f, 0};
        hero.character->Move({0, -0.2f});  // lands: the mover reports ground below
    }
};

TEST_F(FixtureLadderTest, MovingPlatformsVisitTheirWaypointsBackAndForthOrRoundTheLoop) {
    struct Case {
        const char* what;
        Type type;
        int direct;
        std::vector<int> visits;
    };
    // The loop's closing leg from the third point to the first is a straight diagonal of 5 units
    // that does not pass the second, so it cannot add a false visit.
    const std::vector<Vec3> steps{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    for (const Case& c : {Case{"back and forth", Type::MOVE_STEP, 1, {0, 1, 2, 1, 0, 1, 2}},
                          Case{"back and forth from the last", Type::MOVE_STEP, -1, {2, 1, 0, 1, 2, 1}},
                          Case{"loop", Type::MOVE_STEP_LOOP, 1, {0, 1, 2, 0, 1, 2}},
                          Case{"loop backwards", Type::MOVE_STEP_LOOP, -1, {0, 2, 1, 0, 2}}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Placed at a point that is not a waypoint, so the first recorded visit shows the platform
        // was moved to its start.
        Ladder* ladder = MakeLadder(c.type, {1, 1, 0}, steps, c.direct);
        engine::Time::SetTimeScale(0);  // a frame that starts it without moving it
        Step();
        engine::Time::SetTimeScale(1);
        std::vector<int> visits;
        // Frame 0 looks before stepping, so the starting waypoint is recorded too. The 20 s limit
        // ends the loop if the platform gets stuck; the visits then come out too short.
        for (int frame = 0; frame < FramesIn(20) && visits.size() < c.visits.size(); ++frame) {
            if (frame > 0) Step();
            for (int i = 0; i < 3; ++i) {
                const bool there = Vec3::Distance(SurfaceAt(*ladder), steps[static_cast<size_t>(i)]) < 1e-4f;
                // A waypoint is added only if it differs from the last one, so several frames
                // spent at one point count as a single visit.
                if (there && (visits.empty() || visits.back() != i)) visits.push_back(i);
            }
        }
        EXPECT_EQ(visits, c.visits);
    }
}

TEST_F(FixtureLadderTest, EachLegTakesTheWaypointDistanceOverTheSpeed) {
    Ladder* ladder = MakeLadder(Type::MOVE_STEP, {0, 0, 0}, {{0, 0, 0}, {10, 0, 0}});
    ladder->velocity = {3, 4, 0};  // 5 units/s: 2 s a leg
    // 117 frames must fall short of the waypoint, 121 must reach it and 241 must bring the
    // platform back.
    Steps(FramesIn(2) - 3);
    EXPECT_LT(SurfaceAt(*ladder).x, 10 - 1e-4f);
    Steps(4);
    EXPECT_NEAR(SurfaceAt(*ladder).x, 10, 1e-4f);
    Steps(FramesIn(2));
    EXPECT_NEAR(SurfaceAt(*ladder).x, 0, 1e-3f) << "and back again";
}

TEST_F(FixtureLadderTest, PauseStopsTheWaypointMotionAndResumeGoesOn) {
    Ladder* ladder = MakeLadder(Type::MOVE_STEP, {0, 0, 0}, {{0, 0, 0}, {10, 0, 0}});
    Steps(30);
    GamePauseEvent pause(true);
    EventManager::PushEvent(pause);
    const float stopped = SurfaceAt(*ladder).x;
    Steps(60);
    EXPECT_FLOAT_EQ(SurfaceAt(*ladder).x, stopped);
    GamePauseEvent resume(false);
    EventManager::PushEvent(resume);
    Steps(10);
    EXPECT_GT(SurfaceAt(*ladder).x, stopped);
}

TEST_F(FixtureLadderTest, AFallingPlatformWaitsThenFallsFromTwoGainingFiveAndNeverPassesTen) {
    // Without this the platform would pass the bottom edge, at y -5.625 with the usual camera, and
    // be removed in the middle of the measurements.
    camera->transform().localPosition.y = -100;  // the fall stays on screen
    Ladder* ladder = MakeLadder(Type::FALL, {0, 0, 0});
    Player* hero = MakeHero({-6, 0, 0});
    Steps(30);
    EXPECT_EQ(SurfaceAt(*ladder).y, 0) << "waits for the hero";

    StandOn(*hero, {0, 0, 0});
    Step();
    ASSERT_TRUE(ladder->IsPlayerIn());
    // The fall starts at 2 units/s and gains 5 / 60 in its first frame, giving -2.083.
    EXPECT_NEAR(ladder->velocity.y, -2 - 5.0f / 60, 1e-4f);
    Steps(FramesIn(1) - 1);
    EXPECT_NEAR(ladder->velocity.y, -7, 1e-3f);
    // The speed grows before the platform moves, so 60 frames add up to 2 + 5 * (1 + ... + 60) /
    // 3600 = 4.54 rather than the smooth 4.5.
    EXPECT_NEAR(SurfaceAt(*ladder).y, -4.54f, 0.02f);
    // A falling platform carries the hero as a child, so the hero is moved by world position; a
    // local one would count from the falling surface.
    hero->transform().SetPosition({-6, 50, 0});  // jumps off
    Step();
    EXPECT_FALSE(ladder->IsPlayerIn());
    Steps(FramesIn(0.5) - 1);
    EXPECT_NEAR(ladder->velocity.y, -9.5f, 1e-3f) << "still gaining without the hero";
    // Another second of gaining would give -14.5, so -10 here shows the limit.
    Steps(FramesIn(1));
    EXPECT_FLOAT_EQ(ladder->velocity.y, -10);
    const float y = SurfaceAt(*ladder).y;
    Step();
    EXPECT_NEAR(SurfaceAt(*ladder).y, y - 10.0f / 60, 1e-4f);
}

TEST_F(FixtureLadderTest, AFallenPlatformIsRemovedBelowTheScreenAndSetsItsRiderDownFirst) {
    Ladder* ladder = MakeLadder(Type::FALL, {0, 0, 0});
    Player* hero = MakeHero({-6, 0, 0});
    Step();
    StandOn(*hero, {0, 0, 0});
    Step();
    ASSERT_TRUE(hero->inLadder);
    engine::Weak<engine::GameObject> platform = ladder->gameObject();
    // By now 61 frames of falling have taken it to about -4.66, still above the edge. The next 24
    // would take it to about -7.9, well below.
    Steps(FramesIn(1));
    EXPECT_TRUE(platform) << "still on screen";
    Steps(FramesIn(0.4));
    EXPECT_FALSE(platform) << "gone below the bottom edge (world y -5.625 with this camera)";
    // The hero hangs under the platform's surface and would be destroyed along with it if it were
    // not set down first. It is read through game->player because the raw pointer would dangle in
    // that case.
    ASSERT_TRUE(game->player) << "the rider is not removed with it";
    EXPECT_FALSE(game->player->inLadder);
}

TEST_F(FixtureLadderTest, ASeesawTiltsTowardsTheHerosSideAndTurnsBackWhenItCrossesTheCentre) {
    Ladder* ladder = MakeLadder(Type::SEESAW, {0, 0, 0});
    Player* hero = MakeHero({-6, 0, 0});
    Steps(10);
    EXPECT_EQ(ladder->board->transform().localRotation, 0) << "still without the hero";

    StandOn(*hero, {0, 0, 0}, -0.6f);
    Step();
    ASSERT_TRUE(ladder->IsPlayerIn());
    Steps(FramesIn(0.5));
    const float tilted = ladder->board->transform().localRotation;
    // 31 frames have run since the landing, counting the one that noticed the hero, at 1 degree
    // each.
    EXPECT_NEAR(tilted, 60 * (0.5f + 1.0f / 60), 0.01f) << "counter-clockwise at 60 degrees/s, left side down";

    hero->transform().localPosition.x = 0.6f;
    // This frame still tilts the old way, so the angle to compare with is taken after it. The 15
    // frames that follow turn back 15 degrees.
    Step();  // the side is read after this frame's tilt
    const float turning = ladder->board->transform().localRotation;
    Steps(FramesIn(0.25));
    EXPECT_NEAR(ladder->board->transform().localRotation, turning - 15, 0.01f) << "clockwise now";

    EXPECT_EQ(ladder->ladderOb->transform().localRotation, 0) << "the surface under the hero stays level";

    game->state = GameState::PAUSE;
    const float paused = ladder->board->transform().localRotation;
    Steps(10);
    EXPECT_EQ(ladder->board->transform().localRotation, paused);
}

TEST_F(FixtureLadderTest, OnlyAHeroLandingOnTopIsTakenOn) {
    struct Case {
        const char* what;
        float dy;  // hero's centre above the surface's centre
        bool grounded;
        bool taken;
    };
    // The hero touches the surface at a centre distance of 0.25 + 0.5 = 0.75. The first case
    // starts 0.05 above that and is moved down to land, the second hangs 0.01 above it, the third
    // touches the underside.
    for (const Case c : {Case{"landed on top", 0.8f, true, true}, Case{"in the air over it", 0.76f, false, false},
                         Case{"touching it from below, standing on the ground", -0.75f, true, false}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        Ladder* ladder = MakeLadder(Type::SEESAW, {0, 3, 0});
        if (c.dy < 0) {
            engine::GameObject* ground = runtime->CreateObject("Ground");
            // The ground's centre lies 1 below the hero's, so its top is level with the hero's
            // feet. The hero is then truly grounded, and only the side of the contact can rule it
            // out.
            ground->transform().localPosition = {0, 3 + c.dy - 1, 0};
            ground->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
        }
        Player* hero = MakeHero({0, 3 + c.dy, 0});
        Step();
        if (c.grounded) hero->character->Move({0, -0.2f});
        Steps(2);
        EXPECT_EQ(ladder->IsPlayerIn(), c.taken);
        EXPECT_EQ(hero->inLadder, c.taken);
        EXPECT_EQ(ladder->player.Get(), c.taken ? hero : nullptr);
    }
}

TEST_F(FixtureLadderTest, LeavingTheSurfaceStepsOffAndThePlatformForgetsTheHero) {
    Ladder* ladder = MakeLadder(Type::SEESAW, {0, 0, 0});
    Player* hero = MakeHero({-6, 0, 0});
    Step();
    StandOn(*hero, {0, 0, 0});
    Step();
    ASSERT_TRUE(hero->inLadder);
    // The surface reaches 1.5 to either side, so x 5 is well clear of it.
    hero->transform().localPosition.x = 5;
    Step();
    EXPECT_FALSE(hero->inLadder);
    EXPECT_FALSE(ladder->IsPlayerIn());
}

TEST_F(FixtureLadderTest, BrushingAnotherPlatformDoesNotTakeTheHeroOffTheOneItStandsOn) {
    Ladder* under = MakeLadder(Type::SEESAW, {0, 0, 0});
    // A hero standing on the lower platform has its head at 0.25 + 1 = 1.25, and this one's
    // underside is at 1.51 - 0.25 = 1.26, close enough to count as touching.
    Ladder* over = MakeLadder(Type::SEESAW, {0, 1.51f, 0});
    Player* hero = MakeHero({-6, 0, 0});
    Step();
    StandOn(*hero, {0, 0, 0});  // its head touches the upper platform from below
    Step();
    ASSERT_TRUE(under->IsPlayerIn());
    ASSERT_FALSE(over->IsPlayerIn());
    // Ends the contact with the upper platform alone. Only the platform the hero stands on may
    // clear inLadder, or the hero would lose its footing here.
    over->gameObject()->transform().localPosition.y = 6;  // the upper one moves away
    Step();
    EXPECT_TRUE(hero->inLadder);
    EXPECT_TRUE(under->IsPlayerIn());
}

TEST_F(FixtureLadderTest, MovingAndFallingPlatformsCarryTheHeroAndASeesawDoesNot) {
    struct Case {
        Type type;
        bool carried;
    };
    for (const Case c : {Case{Type::MOVE_STEP, true}, Case{Type::MOVE_STEP_LOOP, true}, Case{Type::FALL, true},
                         Case{Type::SEESAW, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Fresh();
        // Waypoints 0.01 apart at 0.001 units/s keep the waypoint platforms practically still, so
        // the hero can be set down at the origin.
        Ladder* ladder = MakeLadder(c.type, {0, 0, 0}, {{0, 0, 0}, {0.01f, 0, 0}});
        ladder->velocity = {0.001f, 0, 0};
        Player* hero = MakeHero({-6, 0, 0});
        Step();
        StandOn(*hero, {0, 0, 0});
        Step();
        ASSERT_TRUE(hero->inLadder);
        // Carrying means being a child of the surface. On a seesaw the hero counts as on the
        // platform but keeps its own parent.
        EXPECT_EQ(hero->transform().parent() == &ladder->ladderOb->transform(), c.carried);
    }
}

}  // namespace
