#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/LogCapture.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
class AnimatorTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* o = runtime.CreateObject("Hero");
        sprite = o->AddComponent<SpriteRenderer>();
        animator = o->AddComponent<Animator>();
        runtime.Step();  // frame 0: time starts
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LoopingStateAdvancesByTheAtlasRate) {
    animator->Play("MiniRun");
    EXPECT_EQ(sprite->sprite(), "MiniRun_0");  // shown at once
    // 12 frames a second at 60 steps a second: a new picture every 5 steps, wrapping after 3.
    const struct {
        int stepsSoFar;
        const char* picture;
    } table[] = {{4, "MiniRun_0"}, {5, "MiniRun_1"}, {9, "MiniRun_1"}, {10, "MiniRun_2"}, {15, "MiniRun_0"}, {20, "MiniRun_1"}};
    int done = 0;
    for (const auto& row : table) {
        Steps(row.stepsSoFar - done);
        done = row.stepsSoFar;
        EXPECT_EQ(sprite->sprite(), row.picture) << "after " << row.stepsSoFar << " steps";
        EXPECT_FALSE(animator->finished());
    }
    animator->Play("MiniRun");  // asking again keeps it running
    EXPECT_EQ(sprite->sprite(), "MiniRun_1");
    animator->Restart("MiniRun");
    EXPECT_EQ(sprite->sprite(), "MiniRun_0");
}

TEST_F(AnimatorTest, AsleepItHoldsItsPictureAndClockUntilWokenOrPlayed) {
    animator->Play("MiniRun");  // a new picture every 5 steps
    Steps(5);
    animator->Sleep();
    Steps(20);
    EXPECT_EQ(sprite->sprite(), "MiniRun_1") << "held while asleep";
    EXPECT_NEAR(animator->stateTime(), 5.0 / 60, 1e-6);
    animator->Wake();
    Steps(5);
    EXPECT_EQ(sprite->sprite(), "MiniRun_2") << "goes on from where it stopped";
    // Playing a state wakes it, the one playing as well as another.
    for (const char* state : {"MiniRun", "MiniDie"}) {
        animator->Sleep();
        animator->Play(state);
        const double before = animator->stateTime();
        Steps(1);
        EXPECT_GT(animator->stateTime(), before) << state;
    }
}

TEST_F(AnimatorTest, OneShotStopsOnItsLastFrameAndSpeedScales) {
    animator->Play("MiniDie");  // 2 frames at 10 per second: 6 steps each
    Steps(6);
    EXPECT_EQ(sprite->sprite(), "MiniRun_0");
    EXPECT_FALSE(animator->finished());
    Steps(6);
    EXPECT_TRUE(animator->finished());
    EXPECT_EQ(sprite->sprite(), "MiniRun_0");
    Steps(30);
    EXPECT_EQ(animator->frameIndex(), 1);
    animator->Play("MiniDie");  // a finished state plays again when asked
    EXPECT_FALSE(animator->finished());
    EXPECT_EQ(sprite->sprite(), "MiniRun_2");

    animator->speed = 2;
    animator->Play("MiniRun");
    Steps(3);  // 2.5 steps per picture at double speed
    EXPECT_EQ(animator->frameIndex(), 1);
    EXPECT_EQ(animator->currentState(), "MiniRun");
}

// The animator drives the sprite its object has now: a new one after the old was destroyed.
TEST_F(AnimatorTest, ASpriteReplacedWhilePlayingIsDrivenFromThen) {
    animator->Play("MiniRun");
    Steps(5);
    EXPECT_EQ(sprite->sprite(), "MiniRun_1");
    runtime.Destroy(sprite);
    runtime.Step();  // removed at the end of this frame
    SpriteRenderer* fresh = animator->gameObject()->AddComponent<SpriteRenderer>();
    Steps(4);
    EXPECT_EQ(fresh->sprite(), "MiniRun_2");
}

TEST_F(AnimatorTest, MissingStateKeepsThePictureAndLogsOnce) {
    LogCapture log;
    animator->Play("MiniRun");
    animator->Play("NoSuchState");
    animator->Play("NoSuchState");
    Steps(10);
    EXPECT_EQ(sprite->sprite(), "MiniRun_0");
    EXPECT_EQ(log.Count("missing animation NoSuchState"), 1);
}
// A variant shows each state's own drawing for another form, on the same clock: switching keeps
// the frame, states without that drawing keep theirs (and log nothing), and a picture drawn for a
// stretched form takes that much less room before the stretch.
TEST_F(AnimatorTest, AVariantShowsTheFormsOwnDrawingOnTheSameClock) {
    LogCapture log;
    animator->Play("MiniRun");
    Steps(5);
    EXPECT_EQ(sprite->sprite(), "MiniRun_1");
    animator->SetVariant("Big");
    EXPECT_EQ(sprite->sprite(), "TallRun_1") << "switched at once, on the same frame";
    EXPECT_EQ(animator->currentState(), "MiniRun");
    Steps(5);
    EXPECT_EQ(sprite->sprite(), "TallRun_2");
    animator->Play("MiniDie");  // no big drawing: its own
    EXPECT_EQ(sprite->sprite(), "MiniRun_2");
    animator->Play("MiniRun");
    EXPECT_EQ(sprite->sprite(), "TallRun_0");
    animator->SetVariant("");
    EXPECT_EQ(sprite->sprite(), "MiniRun_0");
    EXPECT_EQ(log.Count("missing animation"), 0);

    sprite->transform().localScale = {1, 2, 1};
    animator->SetVariant("Big");
    const Bounds tall = sprite->WorldBounds();
    EXPECT_FLOAT_EQ(tall.size.x, 1);
    EXPECT_FLOAT_EQ(tall.size.y, 1) << "16 texels drawn for a sprite stretched twice: one unit when stretched";

    SpriteAtlas atlas;  // a bad form scale is refused: the picture keeps its own size
    ASSERT_TRUE(atlas.LoadText(R"({"frames": {"Bad": {"sheet": "hero.png", "x": 0, "y": 0, "w": 16, "h": 16,
                                                      "formScale": [0, 2]}}})", "bad", "."));
    EXPECT_FLOAT_EQ(atlas.FindFrame("Bad")->formScaleY, 1);
    EXPECT_EQ(log.Count("frame Bad has a bad formScale"), 1);
}
}  // namespace
