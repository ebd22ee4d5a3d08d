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
