#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawnMotion.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
// MiniRun_0 is a red square one unit wide (64 px on screen) about its position.
constexpr float PX_PER_UNIT = 64;
constexpr float CENTRE_X = 640, CENTRE_Y = 360;

class DrawBetweenStepsTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        camera = MakeMainCamera();
        render = std::make_unique<RenderSystem>(runtime, renderer);
        render->DrawBetweenSteps(true);
    }
    void TearDown() override {
        render.reset();
        RenderFixture::TearDown();
    }
    GameObject* MakeSquare(Vec3 at) {
        GameObject* o = runtime.CreateObject("Square");
        o->transform().localPosition = at;
        o->AddComponent<SpriteRenderer>()->SetSprite("MiniRun_0");
        return o;
    }
    // Whether the square is drawn centred on world x (camera at `cameraX` as drawn) at `blend`.
    bool DrawnAt(float worldX, float drawnCameraX, float blend) {
        RenderSystem::Paint(renderer, runtime, blend);
        const float x = CENTRE_X + (worldX - drawnCameraX) * PX_PER_UNIT;
        auto red = [this](float px) { return renderer.ReadPixel({px, CENTRE_Y}).r > 0.5f; };
        // Red just inside both edges, dark just outside them.
        return red(x - 28) && red(x + 28) && !red(x - 36) && !red(x + 36);
    }
    Camera* camera = nullptr;
    std::unique_ptr<RenderSystem> render;
};
}  // namespace

// The square moves two units in one step: between the steps it is drawn part of the way, and the
// game still reads its last step's position and the camera's plain view.
TEST_F(DrawBetweenStepsTest, DrawsPositionsBetweenTheLastTwoSteps) {
    GameObject* square = MakeSquare({0, 0, 0});
    runtime.Step();
    square->transform().localPosition = {2, 0, 0};
    runtime.Step();
    EXPECT_TRUE(DrawnAt(0, 0, 0)) << "blend 0: the step before";
    EXPECT_TRUE(DrawnAt(0.5f, 0, 0.25f)) << "a quarter of the way";
    EXPECT_TRUE(DrawnAt(1, 0, 0.5f)) << "half way";
    EXPECT_TRUE(DrawnAt(2, 0, 1)) << "blend 1: the last step";
    EXPECT_FLOAT_EQ(square->transform().position().x, 2);
    EXPECT_FLOAT_EQ(camera->eye().x, 0) << "the drawn shift is gone after the frame";
    EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({2, 0, 0}).x, CENTRE_X + 2 * PX_PER_UNIT);
}

// A camera that follows the hero moves with it between steps: the hero stands still on screen and
// the still world glides by, instead of the two shimmering against each other.
TEST_F(DrawBetweenStepsTest, TheCameraIsDrawnBetweenStepsToo) {
    GameObject* hero = MakeSquare({0, 0, 0});
    MakeSquare({3, 2, 0});  // a still thing, up and ahead
    runtime.Step();
    hero->transform().localPosition = {1, 0, 0};
    camera->transform().localPosition = {1, 0, 0};
    runtime.Step();
    for (const float blend : {0.0f, 0.5f, 0.75f, 1.0f}) {
        const float drawnCamera = blend;  // from 0 to 1
        EXPECT_TRUE(DrawnAt(drawnCamera, drawnCamera, blend)) << "the hero in the middle at blend " << blend;
        const float stillX = CENTRE_X + (3 - drawnCamera) * PX_PER_UNIT;
        EXPECT_GT(renderer.ReadPixel({stillX, CENTRE_Y + 2 * PX_PER_UNIT}).r, 0.5f)
            << "the still square at blend " << blend;
        EXPECT_LT(renderer.ReadPixel({stillX + 36, CENTRE_Y + 2 * PX_PER_UNIT}).r, 0.5f)
            << "past its edge at blend " << blend;
    }
}

// A teleport is drawn where it lands at once, never sliding across the level.
TEST_F(DrawBetweenStepsTest, TeleportsAreNotDrawnSliding) {
    struct Case {
        const char* what;
        float to;         // where the square is after the second step
        bool snap;        // marked as a teleport (a respawn, a pipe warp)
        bool madeNew;     // a new object at `to`, made after the first step
        bool skipRecord;  // a step played while frames were drawn per step
    };
    const Case cases[] = {
        {"a warp marked as such", 1, true, false, false},
        {"a jump longer than any step's move", 5, false, false, false},
        {"a new object", 1, false, true, false},
        {"after a step not recorded", 1, false, false, true},
    };
    for (const Case& c : cases) {
        GameObject* square = c.madeNew ? nullptr : MakeSquare({0, 0, 0});
        runtime.Step();
        if (c.skipRecord) {
            render->DrawBetweenSteps(false);
            runtime.Step();
            render->DrawBetweenSteps(true);
        }
        if (c.madeNew) square = MakeSquare({c.to, 0, 0});
        square->transform().localPosition = {c.to, 0, 0};
        if (c.snap) DrawnMotion::SnapObject(*square);
        runtime.Step();
        EXPECT_TRUE(DrawnAt(c.to, 0, 0)) << c.what;
        runtime.DestroyImmediate(square);
    }
}
