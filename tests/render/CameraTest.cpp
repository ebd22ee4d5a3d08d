/*
 * Checks the camera's mapping between world and screen, the choice of the main camera, and the
 * view size that LumCamera sets. The expected numbers rest on a 1280x720 picture.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "game/session/LumCamera.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
class CameraTest : public RenderFixture {
protected:
    // The tag is set before the Camera is added, so the component never exists under another tag.
    Camera* MakeCamera(Vec3 at, const char* tag = "MainCamera") {
        GameObject* o = runtime.CreateObject("Main Camera");
        o->tag = tag;
        o->transform().localPosition = at;
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, KnownPointsAndRoundTrip) {
    Camera* camera = MakeCamera({10, 2, -10});
    // Half the height, 360 px, shows 5.625 units: 360 / 5.625 = 64. Half the width is then 640 /
    // 64 = 10 units.
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 64);
    struct Case {
        Vec3 world;
        Vec2 screen;
    };
    const Case cases[] = {
        {{10, 2, 0}, {640, 360}},           // the camera's centre is the screen's centre
        {{0, -3.625f, 0}, {0, 0}},          // bottom-left corner: 10 units left, 5.625 down
        {{20, 7.625f, 0}, {1280, 720}},     // top-right corner
        {{11, 3, 0}, {704, 424}},           // one unit right and up: 64 px each
    };
    for (const Case& c : cases) {
        const Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.y;
        // Depth is measured from the camera: 0 - (-10) = 10. The way back needs it, since
        // ScreenToWorldPoint gets the same z and must return to world z 0.
        EXPECT_NEAR(s.z, 10, 1e-4);  // in front of the camera
        const Vec3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.world.z, 1e-4);
    }
    // Half of 5.625 doubles the scale to 128 px per unit, so a point one unit right of the centre
    // lands at 768.
    camera->orthographicSize = 2.8125f;  // zoomed in twice
    EXPECT_NEAR(camera->WorldToScreenPoint({11, 2, 0}).x, 640 + 128, 1e-3);
}

TEST_F(CameraTest, MainPrefersTaggedCameraAndSkipsDisabled) {
    // Made first, so the tagged camera must win by its tag and not by being the older one.
    Camera* other = MakeCamera({}, "Untagged");
    Camera* tagged = MakeCamera({}, "MainCamera");
    runtime.Step();
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    // A camera drops out in two ways: its component is disabled, as above, or its whole object is
    // inactive.
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, LumCameraSizesTheMainCameraForTheAspect) {
    Camera* camera = MakeCamera({});
    runtime.CreateObject("Lum")->AddComponent<LumCamera>();
    // No step runs before this check, so the size must already be set when AddComponent returns:
    // 3.2 * 16 / 9, about 5.69.
    EXPECT_NEAR(camera->orthographicSize, 6.4f * 0.5f * 16.0f / 9.0f, 1e-4);
}
}  // namespace
