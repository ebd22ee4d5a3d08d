#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/ui/SelectLevelScene.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/ScreenshotOut.hpp"

namespace {
class SelectScreenshotTest : public GameFixture {};

// The level select on its first and last page, with some progress: open, starred and locked
// buttons side by side.
TEST_F(SelectScreenshotTest, FirstAndLastPagesAreDrawn) {
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    GameManager::SetLastLevelUnlock(11);
    for (int level = 1; level <= 10; ++level) GameManager::UpdateNumStar(level, 1 + level % 3);
    runtime->scenes().LoadSceneAsync("SELECTLEVEL");
    Frames(3);
    LogCapture log;
    struct Shot {
        int page;
        const char* file;
    };
    for (Shot shot : {Shot{1, "select-page1.png"}, Shot{6, "select-page6.png"}}) {
        SelectLevelScene* scene = runtime->FindObjectsOfType<SelectLevelScene>().front();
        scene->currentPage = shot.page;
        scene->LoadGridLevel(shot.page);
        const auto file = ScreenshotFile(data.path(), shot.file);
        system.RequestScreenshot(file);
        Frames(1);
        engine::PngImage png;
        ASSERT_TRUE(png.Load(file)) << file;
        EXPECT_EQ(png.width(), 1280);
        EXPECT_GT(png.DistinctColours(), 8);
    }
    EXPECT_FALSE(log.Contains("missing picture")) << "every picture the screen names is in the atlas";
}
}  // namespace
