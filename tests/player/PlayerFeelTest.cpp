#include <gtest/gtest.h>

#include "player/PlayerFixture.hpp"

using engine::Key;
using namespace player_test;

// Ledge grace and the jump buffer on the hero's yard: a press a few frames late after walking
// off the pit's edge, or a few frames early before landing, still jumps, by the feel's count of
// frames and not one more; and neither gives a second jump in the air.
namespace {

constexpr float OPEN_X = 14;  // open ground with nothing overhead

class PlayerFeelTest : public PlayerFixture {
protected:
    bool OnGround() const { return player->character->collisionState.below; }
    // A take-off this frame: the jump's state and its upward speed before gravity.
    bool TookOff() const { return player->state == PlayerState::JUMP && player->velocity.y > 7; }

    // Runs right from open ground towards the pit until the frame whose move leaves the ground
    // (the last frame begun on it), the run key held on.
    void RunOffThePitEdge() {
        player->velocity = {};  // what is left of the last case's jump
        PlaceHero(PIT_X - 4, 2.5f);
        Press(Key::Right);
        for (int i = 0; i < 120 && OnGround(); ++i) Frame();
        ASSERT_FALSE(OnGround()) << "the hero never left the ground";
        ASSERT_EQ(player->state, PlayerState::RUN) << "walked off, not jumped";
    }
    // Drops the hero from (x, y) and counts the frames until the first one it begins on the
    // ground (1: the frame after the landing move). It stands on the ground again afterwards.
    int FramesToStandAfterDrop(float x, float y) {
        PlaceHero(x, GROUND_TOP + 0.5f);  // from standing, as every drop after it
        player->velocity = {};
        PlaceHero(x, y, 0);
        int frames = 0;
        do {
            Frame();
            ++frames;
        } while (!OnGround() && frames < 240);
        Frames(3);
        return frames + 1;
    }
};

TEST_F(PlayerFeelTest, LedgeGraceTakesOffUpToItsFramesAfterWalkingOffAndNotOneLater) {
    struct Case {
        int graceFrames;
        int pressedLate;  // frames after the last frame begun on the ground
        bool jumps;
    };
    const Case cases[] = {
        {6, 1, true}, {6, 5, true}, {6, 6, true}, {6, 7, false},
        {0, 1, false},  // switched off: a press off the ground is lost
        {3, 3, true}, {3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grace " << c.graceFrames << ", pressed " << c.pressedLate << " late");
        HeroFeel::SetForRun({c.graceFrames, 0});
        RunOffThePitEdge();
        Frames(c.pressedLate - 1);
        EXPECT_FALSE(OnGround());
        Press(Key::Up);
        EXPECT_EQ(TookOff(), c.jumps);
        if (c.jumps) {
            EXPECT_NEAR(player->velocity.y, 8.5f - 30 * FRAME, 1e-4) << "the running take-off of every jump";
            EXPECT_TRUE(player->isTouchJump);
        }
        Release(Key::Up);
        Release(Key::Right);
    }
}

TEST_F(PlayerFeelTest, JumpBufferTakesOffOnLandingForAPressUpToItsFramesEarlyAndNotOneEarlier) {
    const int stand = FramesToStandAfterDrop(OPEN_X, 6);
    ASSERT_GT(stand, 12);
    struct Case {
        int bufferFrames;
        int pressedEarly;  // frames before the first frame begun on the ground
        bool jumps;
    };
    const Case cases[] = {
        {6, 1, true}, {6, 5, true}, {6, 6, true}, {6, 7, false}, {0, 1, false}, {2, 2, true}, {2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.bufferFrames << ", pressed " << c.pressedEarly << " early");
        HeroFeel::SetForRun({0, c.bufferFrames});
        PlaceHero(OPEN_X, 6, 0);
        Frames(stand - c.pressedEarly - 1);
        Press(Key::Up);
        EXPECT_FALSE(TookOff()) << "no jump in the air";
        Frames(c.pressedEarly - 1);
        EXPECT_NE(player->state, PlayerState::JUMP) << "not before the landing";
        Frame();  // the first frame begun on the ground
        EXPECT_EQ(TookOff(), c.jumps);
        if (c.jumps) {
            EXPECT_TRUE(player->isTouchJump) << "still held: a full jump";
            EXPECT_NEAR(player->velocity.y, 8 - 30 * FRAME, 1e-4) << "the standing take-off of every jump";
        }
        Release(Key::Up);
        Frames(60);
        ASSERT_TRUE(OnGround());
    }
}

// Both helps on: a buffered jump held rises as every held jump does, one let go before landing is
// a tap's hop, and a jump or a bounce is no ledge to jump from again.
TEST_F(PlayerFeelTest, HelpedJumpsKeepTheRiseAndGiveNoSecondJumpInTheAir) {
    HeroFeel::SetForRun(HeroFeel::On());
    const int stand = FramesToStandAfterDrop(OPEN_X, 6);
    {
        SCOPED_TRACE("held buffered jump");
        PlaceHero(OPEN_X, 6, 0);
        Frames(stand - 4);
        Press(Key::Up);
        Frames(3);
        ASSERT_TRUE(TookOff());
        for (int i = 0; i < 32; ++i) {
            Frame();
            EXPECT_FLOAT_EQ(player->velocity.y, 8) << "held frame " << i + 1;
        }
        EXPECT_FALSE(player->isTouchJump) << "the hold ends on its 33rd frame, as every jump's";
        Release(Key::Up);
        Frames(90);
    }
    {
        SCOPED_TRACE("buffered tap");
        PlaceHero(OPEN_X, 6, 0);
        Frames(stand - 4);
        Press(Key::Up);
        Release(Key::Up);
        Frames(2);
        ASSERT_TRUE(TookOff());
        EXPECT_FALSE(player->isTouchJump) << "let go before landing: a hop";
        Frame();
        EXPECT_LT(player->velocity.y, 8);
        Frames(60);
    }
    {
        SCOPED_TRACE("a second press two frames after a take-off");
        PlaceHero(OPEN_X, 2.5f);
        Press(Key::Up);
        Release(Key::Up);
        ASSERT_FALSE(OnGround());
        Press(Key::Up);
        EXPECT_FALSE(player->isTouchJump) << "no second take-off";
        EXPECT_NEAR(player->velocity.y, 8 - 30 * FRAME, 1e-4) << "the hop goes on under gravity";
        Release(Key::Up);
        Frames(60);
    }
    {
        SCOPED_TRACE("a press two frames after a stomp's bounce off a ledge");
        RunOffThePitEdge();
        player->PlayerJumpAfterCollisionEnemy();
        Frame();
        Press(Key::Up);
        EXPECT_NEAR(player->velocity.y, 6 - 2 * 30 * FRAME, 1e-4) << "the bounce goes on; no jump from it";
        EXPECT_FALSE(player->isTouchJump);
        EXPECT_NE(player->state, PlayerState::JUMP);
    }
}

TEST_F(PlayerFeelTest, TheRunPlaysWithTheSwitchesUnlessItsFeelIsFixed) {
    HeroFeel::ClearRun();
    EXPECT_EQ(HeroFeel::Current(), HeroFeel::On()) << "both on by default";
    HeroFeel::SetLedgeGraceOn(false);
    EXPECT_EQ(HeroFeel::Current(), (HeroFeel{0, HeroFeel::FRAMES}));
    EXPECT_EQ(engine::Prefs::GetInt(HeroFeel::PREF_LEDGE_GRACE, -1), 0) << "stored";
    HeroFeel::SetJumpBufferOn(false);
    EXPECT_EQ(HeroFeel::Current(), HeroFeel::Off());
    HeroFeel::SetLedgeGraceOn(true);
    EXPECT_TRUE(HeroFeel::IsLedgeGraceOn());
    EXPECT_FALSE(HeroFeel::IsJumpBufferOn());
    HeroFeel::SetForRun(HeroFeel::On());
    EXPECT_EQ(HeroFeel::Current(), HeroFeel::On()) << "a fixed run ignores the switches";
    HeroFeel::ClearRun();
    EXPECT_EQ(HeroFeel::Current(), (HeroFeel{HeroFeel::FRAMES, 0}));

    // Switched off in the settings in the middle of a level: a late press is lost from then on.
    RunOffThePitEdge();
    HeroFeel::SetLedgeGraceOn(false);
    Press(Key::Up);
    EXPECT_FALSE(TookOff());
}

TEST(HeroFeelRecordedTest, AReplaysFeelLineReadsBackAndBadValuesAreBounded) {
    EXPECT_EQ(HeroFeel::FromRecorded({}), HeroFeel::Off()) << "a replay without a feel line: both off";
    EXPECT_EQ(HeroFeel::FromRecorded(HeroFeel::On().ToRecorded()), HeroFeel::On());
    EXPECT_EQ(HeroFeel::FromRecorded((HeroFeel{2, 5}).ToRecorded()), (HeroFeel{2, 5}));
    EXPECT_EQ(HeroFeel::FromRecorded({{"jump-buffer", 4}}), (HeroFeel{0, 4}));
    EXPECT_EQ(HeroFeel::FromRecorded({{"ledge-grace", 1000}, {"wall-jump", 3}}), (HeroFeel{HeroFeel::MAX_FRAMES, 0}));
}

}  // namespace
