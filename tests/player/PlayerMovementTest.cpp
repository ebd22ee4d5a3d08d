/*
 * Steps the fixture's hero through frames of a sixtieth of a second and checks its speed, place,
 * state and animation against exact figures for jumping, running, dying and standing still. A case
 * places the hero, lets it settle, feeds keys or on-screen buttons and reads the result after the
 * step. Press and Release each run a frame of their own, so they count in the timings. The fixture
 * switches ledge grace and jump buffer off, so the figures are those of the plain movement rules.
 * The animation table needs no hero and calls its function directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Animator.hpp"
#include "player/PlayerFixture.hpp"

using engine::Key;
using namespace player_test;

namespace {

// Each test gets a newly built yard, but the cases looped inside one test share the same hero, so
// a case must let go of its keys and start by placing the hero again.
class PlayerMovementTest : public PlayerFixture {
protected:
    // The hero's vertical speed after each of `n` frames.
    std::vector<float> RiseSpeeds(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            // The speed is read after the step, so the first entry belongs to the frame after the
            // call, not to the one before it.
            Frame();
            out.push_back(player->velocity.y);
        }
        return out;
    }
};

TEST_F(PlayerMovementTest, HeroStandsOnTheGroundOfTheYard) {
    // The fixture leaves the hero null when the map has no object called Player; stopping here
    // keeps the lines below from following a null pointer.
    ASSERT_NE(player, nullptr);
    Frames(5);
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
    EXPECT_TRUE(player->character->collisionState.below);
    EXPECT_EQ(player->state, PlayerState::IDLE);
    EXPECT_EQ(player->gameObject()->GetComponent<engine::Animator>()->currentState(), "MiniIdle");
}

// A held jump rises at the jump speed for the take-off frame, 31 held frames and the frame the
// hold ends; the take-off adds a tenth of the running speed, before that frame's gravity.
TEST_F(PlayerMovementTest, HeldJumpRisesAtConstantSpeedFor33FramesThenFalls) {
    struct Case {
        const char* name;
        bool running;
        // The upward speed before gravity takes 30 / 60 = 0.5 from it: 8 leaves 7.5 standing, and
        // 8 + 5 / 10 = 8.5 leaves 8 running.
        float takeOffBeforeGravity;
    };
    for (const Case& c : {Case{"standing", false, 8.0f}, Case{"running", true, 8.5f}}) {
        SCOPED_TRACE(c.name);
        PlaceHero(14, 2.5f);  // open ground with room to run
        if (c.running) {
            Press(Key::Right);
            Frames(2);
        }
        // Taken before the press, so that the climb measured below includes the move of the
        // take-off frame.
        const float startY = HeroPos().y;
        Press(Key::Up);
        EXPECT_EQ(player->state, PlayerState::JUMP);
        EXPECT_NEAR(player->velocity.y, c.takeOffBeforeGravity - 30 * FRAME, 1e-4);
        // With the take-off frame already run by Press, these 32 entries are the 31 held frames
        // and the one on which the hold ends.
        const std::vector<float> held = RiseSpeeds(32);
        for (int i = 0; i < 32; ++i) EXPECT_FLOAT_EQ(held[i], 8) << "held frame " << i + 1;
        EXPECT_FALSE(player->isTouchJump) << "the hold ends on its 33rd frame";
        // Standing, the sum is (7.5 + 256) / 60, about 4.39 units; running, it is (8 + 256) / 60 =
        // 4.4.
        EXPECT_NEAR(HeroPos().y - startY, (c.takeOffBeforeGravity - 0.5f + 32 * 8) * FRAME, 1e-3)
            << "about 4.4 units";
        // This call also runs the first frame after the hold, with jump still down: 8 - 0.5 = 7.5.
        // The standing case makes it too, although right was not pressed, so that both cases run
        // the same number of frames.
        Release(Key::Right);
        EXPECT_NEAR(player->velocity.y, 7.5f, 1e-4) << "gravity again on the frame after the hold";
        // Two seconds cover the rest of the rise and the whole fall, whose speed must stay within
        // 15 units per second. Jump is held throughout, so standing at the end also shows that a
        // held key does not jump again on landing.
        for (int i = 0; i < 120; ++i) {
            Frame();
            EXPECT_GE(player->velocity.y, -15.0f);
        }
        EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f) << "landed";
        Release(Key::Up);
        EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
    }
}

TEST_F(PlayerMovementTest, ATapGivesAShortHopEndingOnTheReleaseFrame) {
    Frames(3);
    const float startY = HeroPos().y;
    // Pressed and let go within one frame: the next frame reads the release.
    jump->OnPointerDown({});
    jump->OnPointerUp({});
    // The take-off frame starts the hold even though the button is already up; the next frame
    // reads the release and ends it.
    Frame();
    EXPECT_TRUE(player->isTouchJump);
    Frame();
    EXPECT_FALSE(player->isTouchJump);
    // The hop should climb about 1.26 units: 7.5 at take-off, 8 on the release frame, then 7.5
    // down to 0.5 in steps of 0.5, which add up to 75.5 / 60. A full hold would reach far above
    // the 1.3 limit.
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        top = std::max(top, HeroPos().y - startY);
    }
    EXPECT_LT(top, 1.3f);
    EXPECT_GT(top, 0.2f);
}

TEST_F(PlayerMovementTest, ACeilingEndsTheRiseAtOnce) {
    PlaceHero(CEILING_X, 2.5f);
    Press(Key::Up);
    bool hit = false;
    // The loop stops on the frame of the touch, so the checks below see the speed of that very
    // frame. Thirty frames are enough: at 8 units per second even the whole gap of 3 units from
    // ground to ceiling takes about 23.
    for (int i = 0; i < 30 && !hit; ++i) {
        Frame();
        hit = player->character->collisionState.above;
    }
    ASSERT_TRUE(hit);
    EXPECT_FALSE(player->isTouchJump);
    EXPECT_EQ(player->velocity.y, 0);
    EXPECT_NEAR(player->GetCollider2D()->bounds().Max().y, CEILING_BOTTOM, 0.03f);
    Frame();  // still held, but falling
    EXPECT_LT(player->velocity.y, 0);
}

TEST_F(PlayerMovementTest, APressInTheAirIsUsedUpAndNotBufferedForTheLanding) {
    // One settling frame only, so the hero is still falling when the button goes down.
    PlaceHero(START_X, 6, 1);
    jump->OnPointerDown({});
    Frame();
    EXPECT_FALSE(player->isTouchJump);
    EXPECT_LT(player->velocity.y, 0);
    EXPECT_FALSE(jump->GetKeyDown()) << "the press was read";
    jump->OnPointerDown({});
    Frame();
    jump->down = false;  // as if read in the air again
    // A fall of 4 units under a gravity of 30 takes about 31 frames, so the landing lies well
    // inside these 60, with the button still held. An upward speed on any of them would mean a
    // jump from the old press.
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_LE(player->velocity.y, 0) << "frame " << i;
    }
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
}

TEST_F(PlayerMovementTest, APressDuringGetReadyJumpsOnTheFirstFrameOfPlay) {
    game->state = GameState::READY;
    Frames(5);
    // The press stays unread on the button while the session is READY. The jump buffer is off, so
    // it is this waiting press that makes the hero jump below.
    jump->OnPointerDown({});
    Frames(20);
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f) << "the buttons are not read while getting ready";
    game->state = GameState::PLAY;
    Frame();
    EXPECT_EQ(player->state, PlayerState::JUMP);
    EXPECT_NEAR(player->velocity.y, 8 - 30 * FRAME, 1e-4);
}

TEST_F(PlayerMovementTest, RunningFacesAndShowsTheRunThenIdlesWhenLetGo) {
    struct Case {
        const char* name;
        Key key;
        bool button;
        // The signed speed also gives the expected side: its sign picks the button, the facing and
        // the direction of travel.
        float vx;
    };
    const Case cases[] = {
        {"right key", Key::Right, false, 5},
        {"left key", Key::Left, false, -5},
        {"right button", Key::Right, true, 5},
        {"left button", Key::Left, true, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From x 9, one second at 5 units per second ends at 4 or 14, inside the camera's view and
        // clear of the wall.
        PlaceHero(START_X + 5, 2.5f);
        const float x0 = HeroPos().x;
        BaseButton* button = c.vx > 0 ? right : left;
        if (c.button) {
            button->OnPointerDown({});
            Frame();
        } else {
            Press(c.key);
        }
        // Either branch above has run one frame with the input held, so 59 more make 60, a full
        // second.
        Frames(59);
        EXPECT_EQ(player->state, PlayerState::RUN);
        EXPECT_EQ(player->direct, c.vx > 0 ? 1 : -1);
        // The product is positive when the drawn scale and the speed have the same sign, which
        // checks the mirroring for both sides at once.
        EXPECT_GT(player->transform().localScale.x * c.vx, 0);
        EXPECT_NEAR(HeroPos().x - x0, c.vx, 0.01f) << "one second of running";
        if (c.button) {
            button->OnPointerUp({});
            Frame();
        } else {
            Release(c.key);
        }
        Frame();
        EXPECT_EQ(player->state, PlayerState::IDLE);
        EXPECT_EQ(player->velocity.x, 0);
    }
}

TEST_F(PlayerMovementTest, HoldingLeftAtTheScreenEdgeKeepsTheHeroStillFacingLeft) {
    PlaceHero(0.14f, 2.5f);  // 9 pixels from the left edge
    // The case means something only if the hero starts within the edge limit; otherwise it would
    // simply run left.
    ASSERT_LE(player->GetScreenPos().x, Player::SCREEN_EDGE_LEFT);
    Press(Key::Left);
    Frames(20);
    // Without the edge rule, 21 frames at 5 units per second would carry the hero 1.75 units.
    EXPECT_NEAR(HeroPos().x, 0.14f, 1e-4);
    EXPECT_EQ(player->direct, -1);
    EXPECT_LT(player->transform().localScale.x, 0);
    EXPECT_EQ(player->state, PlayerState::IDLE);
}

TEST_F(PlayerMovementTest, AWallStopsTheRun) {
    PlaceHero(WALL_LEFT - 3, 2.5f);
    Press(Key::Right);
    // At full speed these frames would cover over 5 units, and the wall is less than 3 away.
    Frames(60);
    EXPECT_NEAR(player->GetCollider2D()->bounds().Max().x, WALL_LEFT, 0.03f);
}

TEST_F(PlayerMovementTest, FallingBelowTheScreenKillsTheHeroThenItHopsAndFallsThroughEverything) {
    // The view is moved over the pit so that the hero leaves the screen through its bottom and not
    // sideways.
    camera->transform().localPosition.x = PIT_X;
    PlaceHero(PIT_X, 2.5f, 0);
    int frames = 0;
    while (game->state == GameState::PLAY && frames < 120) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(game->state, GameState::GAME_OVER);
    EXPECT_EQ(player->state, PlayerState::DIE);
    EXPECT_LT(player->GetScreenPos().y, 0);
    // With both the collider and the controller off, nothing is left to stop the body in the death
    // fall.
    EXPECT_FALSE(player->GetCollider2D()->enabled());
    EXPECT_FALSE(player->character->enabled());
    const float diedAt = HeroPos().y;
    // These 59 frames keep the hero still; the sixtieth starts the hop at 8 * 1.2 = 9.6, before
    // any gravity is taken off.
    Frames(59);
    EXPECT_EQ(player->state, PlayerState::DIE);
    EXPECT_NEAR(HeroPos().y, diedAt, 1e-4) << "still for a second";
    Frame();
    EXPECT_EQ(player->state, PlayerState::FALL_WHEN_DIE);
    EXPECT_NEAR(player->velocity.y, 8 * 1.2f, 1e-4);
    Frames(120);
    EXPECT_LT(HeroPos().y, diedAt - 10) << "no ground stops the death fall";
}

TEST_F(PlayerMovementTest, InsideAPipeTheHeroIgnoresInputAndStaysPut) {
    Frames(3);
    player->ChangeState(PlayerState::PAUSE);
    const engine::Vec3 at = HeroPos();
    Press(Key::Right);
    Press(Key::Up);
    Frames(20);
    // Compared exactly, with no tolerance: gravity must not move the hero either.
    EXPECT_EQ(HeroPos(), at);
    EXPECT_EQ(player->state, PlayerState::PAUSE);
}

// In the sea the form does not count: the rows give Mini names even with star or bullet set. On
// land star comes before bullet, bullet before plain, and the death states show MiniDie whatever
// the form. A null name stands for a state with no animation of its own there, such as SWIM on
// land.
TEST(PlayerAnimationTest, EveryStateShowsItsAnimationByPlaceAndForm) {
    struct Case {
        PlayerState state;
        bool inSea, isStar, isBullet;
        const char* expected;
    };
    const Case cases[] = {
        {PlayerState::SWIM, true, true, true, "MiniSwim"},
        {PlayerState::IDLE, true, true, false, "MiniIdle"},
        {PlayerState::JUMP, true, false, true, "MiniRun"},
        {PlayerState::DIE, true, false, false, "MiniRun"},
        {PlayerState::IDLE, false, true, true, "StarIdle"},
        {PlayerState::IDLE, false, false, true, "PinballIdle"},
        {PlayerState::IDLE, false, false, false, "MiniIdle"},
        {PlayerState::RUN, false, true, false, "StarRun"},
        {PlayerState::RUN_TO_CASTLE, false, false, true, "PinballRun"},
        {PlayerState::RUN, false, false, false, "MiniRun"},
        {PlayerState::JUMP, false, true, true, "StarJump"},
        {PlayerState::JUMP, false, false, true, "PinballJump"},
        {PlayerState::JUMP, false, false, false, "MiniJump"},
        {PlayerState::DIE, false, true, true, "MiniDie"},
        {PlayerState::FALL_WHEN_DIE, false, false, false, "MiniDie"},
        {PlayerState::FALL_IN_FLAG, false, false, false, nullptr},
        {PlayerState::FINISH, false, true, false, nullptr},
        {PlayerState::PAUSE, false, false, false, nullptr},
        {PlayerState::SWIM, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = PlayerAnimationName(c.state, c.inSea, c.isStar, c.isBullet);
        // The trace gives the state's number, not the row, so rows with the same state are told
        // apart by the names in the failure.
        SCOPED_TRACE(static_cast<int>(c.state));
        if (!c.expected) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.expected);
        }
    }
}

TEST_F(PlayerMovementTest, AStateChangeWithoutForceKeepsTheAnimationOfTheSameState) {
    Frames(3);
    auto* animator = player->gameObject()->GetComponent<engine::Animator>();
    // Changes the form without touching the animator, so the next two calls differ only in their
    // force argument: the first keeps the old animation, the second picks one for the new form.
    player->isBullet = true;
    player->ChangeState(PlayerState::IDLE, false);
    EXPECT_EQ(animator->currentState(), "MiniIdle");
    player->ChangeState(PlayerState::IDLE, true);
    EXPECT_EQ(animator->currentState(), "PinballIdle");
}

}  // namespace
