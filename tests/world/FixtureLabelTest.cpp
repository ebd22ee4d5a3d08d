#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/world/WorldText.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {

// The labels of level objects (a checkpoint's distance, the flag's bonus) are drawn in the world.
class FixtureLabelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MakeMainCamera();
    }
    // Whether anything bright was drawn in the 64 x 64 pixels around a screen point.
    bool LitAround(Vec2 centre) {
        for (float dx = -32; dx < 32; dx += 2) {
            for (float dy = -32; dy < 32; dy += 2) {
                if (renderer.ReadPixel({centre.x + dx, centre.y + dy}).r > 0.5f) return true;
            }
        }
        return false;
    }
};

TEST_F(FixtureLabelTest, ALabelIsDrawnAtItsObjectThroughTheCameraAndNotWhenHidden) {
    GameObject* label = runtime.CreateObject("Label");
    label->transform().localPosition = {2, 1, 0};  // 64 px a unit with the default camera
    auto* text = label->AddComponent<Text>();
    text->text = "MM";
    text->fontSize = 40;
    label->AddComponent<WorldText>();
    runtime.Step();

    RenderSystem::Paint(renderer, runtime);
    EXPECT_TRUE(LitAround({640 + 128, 360 + 64}));
    EXPECT_FALSE(LitAround({640, 360}));

    label->SetActive(false);
    RenderSystem::Paint(renderer, runtime);
    EXPECT_FALSE(LitAround({640 + 128, 360 + 64}));
}

}  // namespace
