#include <gtest/gtest.h>

#include "app/FramePacer.hpp"

namespace {
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;
constexpr milliseconds STEP{16};
}  // namespace

// On time, every step is due one step after the last; a short hitch is made up by steps due at
// once; a stall past the limit drops what was missed and goes on from now.
TEST(FramePacer, MakesUpShortHitchesAndDropsTheStepsOfAStall) {
    const Clock::time_point t0{};
    FramePacer pacer(t0, STEP);
    EXPECT_EQ(pacer.Stepped(t0 + milliseconds(2)), t0 + STEP);
    EXPECT_EQ(pacer.Stepped(t0 + STEP + milliseconds(3)), t0 + 2 * STEP);

    // A 100 ms hitch: the next steps are already due (back to back) until the clock is caught up.
    Clock::time_point now = t0 + 2 * STEP + milliseconds(100);
    int backToBack = 0;
    while (pacer.Stepped(now) <= now) ++backToBack;
    EXPECT_EQ(backToBack, 6);
    EXPECT_EQ(pacer.dropped(), 0);

    // A one-second stall: one step plays, the rest are dropped, and the next is a step away.
    FramePacer stalled(t0, STEP);
    now = t0 + milliseconds(1000);
    const Clock::time_point next = stalled.Stepped(now);
    EXPECT_EQ(next, now);
    EXPECT_EQ(stalled.dropped(), (1000 - 16) / 16);
    EXPECT_EQ(stalled.Stepped(now + milliseconds(1)), now + STEP);

    // Minimised, nothing is owed: the first step after is a step away.
    stalled.Held(now + milliseconds(5000));
    EXPECT_EQ(stalled.Stepped(now + milliseconds(5000)), now + milliseconds(5000) + STEP);
}

// A frame drawn between steps shows how far the clock has gone from the last step played toward
// the next due: nothing just after a step, half way at half a step, never past the next step
// (a late step is still owed) nor before the last.
TEST(FramePacer, BlendIsTheShareOfTheStepSinceTheLastOnePlayed) {
    const Clock::time_point t0{};
    FramePacer pacer(t0, STEP);
    pacer.Stepped(t0);  // the step due at t0, played on time; the next is due at t0 + 16 ms
    EXPECT_FLOAT_EQ(pacer.Blend(t0), 0);
    EXPECT_FLOAT_EQ(pacer.Blend(t0 + milliseconds(4)), 0.25f);
    EXPECT_FLOAT_EQ(pacer.Blend(t0 + milliseconds(8)), 0.5f);
    EXPECT_FLOAT_EQ(pacer.Blend(t0 + milliseconds(40)), 1);
    EXPECT_FLOAT_EQ(pacer.Blend(t0 - milliseconds(3)), 0);
    // After a stall the steps start again from now: the blend too.
    const Clock::time_point late = t0 + milliseconds(1000);
    pacer.Stepped(late);
    pacer.Stepped(late);
    EXPECT_FLOAT_EQ(pacer.Blend(late + milliseconds(12)), 0.75f);
}
