#include <gtest/gtest.h>

#include "engine/render/DrawnMotion.hpp"

using engine::DrawnMotion;
using engine::Vec3;

// Two steps of one stay are drawn between each other; whatever breaks the stay (the first
// record, a snap, a step not recorded, a move too long for a step) is drawn where it is now.
TEST(DrawnMotion, SlidesOnlyBetweenTwoStepsOfOneStay) {
    struct Case {
        const char* what;
        long long secondFrame;
        Vec3 second;
        bool snap;
        float expectedOffsetX;  // at blend 0.25: three quarters of the way back to the step before
    };
    const Case cases[] = {
        {"the next step", 11, {2, 0, 0}, false, -1.5f},
        {"the next step, moving left", 11, {-2, 0, 0}, false, 1.5f},
        {"a snap before the next step", 11, {2, 0, 0}, true, 0},
        {"a step left unrecorded", 12, {2, 0, 0}, false, 0},
        {"a move past the teleport distance", 11, {DrawnMotion::MAX_STEP_DISTANCE + 0.5f, 0, 0}, false, 0},
        {"a move just inside it",
         11,
         {DrawnMotion::MAX_STEP_DISTANCE, 0, 0},
         false,
         -DrawnMotion::MAX_STEP_DISTANCE * 0.75f},
    };
    for (const Case& c : cases) {
        DrawnMotion motion;
        motion.Record(10, {0, 0, 0});
        EXPECT_FLOAT_EQ(motion.Offset(0).x, 0) << c.what << ": the first record has nothing to slide from";
        if (c.snap) motion.Snap();
        motion.Record(c.secondFrame, c.second);
        EXPECT_TRUE(motion.RecordedAt(c.secondFrame)) << c.what;
        EXPECT_NEAR(motion.Offset(0.25f).x, c.expectedOffsetX, 1e-5) << c.what;
        EXPECT_FLOAT_EQ(motion.Offset(1).x, 0) << c.what << ": at the last step, drawn where it is";
    }
}

TEST(DrawnMotion, RecordingAStepAgainKeepsItsWayAndBlendIsClamped) {
    DrawnMotion motion;
    motion.Record(1, {0, 4, 0});
    motion.Record(2, {1, 3, 0});
    motion.Record(2, {1, 3, 0});  // drawn twice in one step: still from (0, 4)
    EXPECT_NEAR(motion.Offset(0.5f).x, -0.5f, 1e-6);
    EXPECT_NEAR(motion.Offset(0.5f).y, 0.5f, 1e-6);
    EXPECT_NEAR(motion.Offset(-1).x, -1, 1e-6);  // never before the step before
    EXPECT_NEAR(motion.Offset(2).x, 0, 1e-6);    // nor past the last step
    // A snap holds until the next step is recorded, then the stay starts anew from there.
    motion.Snap();
    motion.Record(3, {2, 3, 0});
    EXPECT_FLOAT_EQ(motion.Offset(0).x, 0);
    motion.Record(4, {2.5f, 3, 0});
    EXPECT_NEAR(motion.Offset(0).x, -0.5f, 1e-6);
}
