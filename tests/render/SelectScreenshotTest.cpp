/*
 * Draws two pages of the level select screen and compares each with a stored reference picture.
 * Progress is written before the scene loads; then the page is set by hand, a shot is requested
 * and one frame writes it.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/ui/SelectLevelScene.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/ReferencePicture.hpp"
#include "support/ScreenshotOut.hpp"

namespace {
class SelectScreenshotTest : public GameFixture {};

// The level select on its first and last page, with some progress: open, starred and locked
// buttons side by side, as their reference pictures show them.
TEST_F(SelectScreenshotTest, FirstAndLastPagesAreDrawn) {
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    GameManager::SetLastLevelUnlock(11);
    // Stars are 1 + level % 3: level 1 gets 2, level 2 gets 3, level 3 gets 1, so each count from
    // one to three appears.
    for (int level = 1; level <= 10; ++level) GameManager::UpdateNumStar(level, 1 + level % 3);
    runtime->scenes().LoadSceneAsync("SELECTLEVEL");
    Frames(3);
    // Capture starts here, so lines logged while the scene loaded do not count.
    LogCapture log;
    struct Shot {
        int page;
        const char* name;
    };
    for (Shot shot : {Shot{1, "select-page1"}, Shot{6, "select-page6"}}) {
        SelectLevelScene* scene = runtime->FindObjectsOfType<SelectLevelScene>().front();
        scene->currentPage = shot.page;
        // The page goes into both the field and the call, so that the two agree.
        scene->LoadGridLevel(shot.page);
        const auto file = ScreenshotFile(data.path(), std::string(shot.name) + ".png");
        system.RequestScreenshot(file);
        Frames(1);
        engine::PngImage png;
        ASSERT_TRUE(png.Load(file)) << file;
        EXPECT_EQ(png.width(), 1280);
        EXPECT_GT(png.DistinctColours(), 8);
        EXPECT_TRUE(MatchesReferencePicture(file, shot.name));
    }
    EXPECT_FALSE(log.Contains("missing picture")) << "every picture the screen names is in the atlas";
}
}  // namespace
