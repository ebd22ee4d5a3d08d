/*
 * Loads the home scene, runs it for a few frames without a window and checks the size and content
 * of the picture it writes.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {
class HomeScreenshotTest : public GameFixture {};

// What --screenshot does: the HOME scene, a few frames in, written headless at 1280x720.
TEST_F(HomeScreenshotTest, HomeSceneIsWrittenHeadless) {
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    runtime->scenes().LoadSceneAsync("HOME");
    // The scene loads asynchronously, so it needs frames to appear before the picture is taken.
    Frames(5);
    LogCapture log;
    const auto file = data.path() / "home.png";
    ASSERT_TRUE(renderer.SaveScreenshot(file));
    EXPECT_FALSE(log.Contains("missing picture")) << "every picture the home screen names is in the atlas";
    engine::PngImage png;
    ASSERT_TRUE(png.Load(file));
    EXPECT_EQ(png.width(), 1280);
    EXPECT_EQ(png.height(), 720);
    // A blank picture has one colour, so more than two shows that something was drawn, without
    // tying the test to the exact look.
    EXPECT_GT(png.DistinctColours(), 2);
}
}  // namespace
