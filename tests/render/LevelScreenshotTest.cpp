#include <gtest/gtest.h>

#include "engine/core/PrefabLoader.hpp"
#include "engine/render/Camera.hpp"
#include "support/GameFixture.hpp"
#include "support/HeadlessScreen.hpp"

// The first level's ground is drawn from its tileset over its theme's backdrop: the top of the
// screen is the far layer's sky (not the camera's flat colour), the bottom is not sky.
TEST_F(GameFixture, LevelTilesAreDrawnThroughTheCamera) {
    HeadlessScreen screen(*runtime, data.path());
    ASSERT_TRUE(screen.opened());
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    const engine::Color sky{0.36f, 0.68f, 0.95f, 1};
    camera->backgroundColor = sky;
    cameraObject->transform().localPosition = {10, 5.6f, 0};
    engine::GameObject* level = engine::PrefabLoader::Instantiate("Prefabs/Levels/Level1");
    ASSERT_NE(level, nullptr);
    level->transform().localScale = {1.15f, 1, 0};

    const auto file = screen.RequestShot("level1.png");
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    const engine::Color ground = screen.renderer().ReadPixel({640, 20});
    const engine::Color top = screen.renderer().ReadPixel({640, 715});
    const engine::Color farSky{0x4a / 255.0f, 0xa8 / 255.0f, 0xf0 / 255.0f, 1};  // the overworld's far picture
    EXPECT_NEAR(top.r, farSky.r, 0.02f) << "the backdrop's sky at the top";
    EXPECT_NEAR(top.g, farSky.g, 0.02f) << "the backdrop's sky at the top";
    EXPECT_NEAR(top.b, farSky.b, 0.02f) << "the backdrop's sky at the top";
    EXPECT_GT(std::abs(ground.b - sky.b) + std::abs(ground.r - sky.r), 0.2f) << "tiles at the bottom";
}
