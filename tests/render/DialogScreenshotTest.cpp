#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "game/ui/DialogRevivePrefab.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/ReferencePicture.hpp"
#include "support/ScreenshotOut.hpp"

namespace {
class DialogScreenshotTest : public GameFixture {
protected:
    DialogScreenshotTest() { runtime->AddSystem(&physics); }
    ~DialogScreenshotTest() override { runtime->RemoveSystem(&physics); }

    engine::PhysicsWorld physics;  // the hero stands on the level's ground under the dialogs
};

// Each level dialog over a freshly loaded level, once its opening (and for the level-complete
// view its count-up and stars) has played, compared with its reference picture.
TEST_F(DialogScreenshotTest, LevelDialogsAreDrawnOverTheLevel) {
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    AppUtils::Seed(1);  // the reward wheels stop where their reference pictures show them
    GameManager::Get().selectedLevel = 1;
    LogCapture log;
    constexpr int LEVEL_SHOWN = 60;  // frames: the level has faded in under the dialog
    struct Shot {
        const char* name;
        std::shared_ptr<AbstractDialogData> record;
        int frames;
    };
    const std::vector<Shot> shots{
        {"dialog-pause", std::make_shared<DialogGamePause>(nullptr), 30},
        {"dialog-game-over", std::make_shared<DialogGameOver>(false, nullptr), 30},
        {"dialog-revive", std::make_shared<DialogRevive>(2, nullptr), 90},
        {"dialog-level-complete", std::make_shared<DialogLevelComplete>(12340, 9000, 12340, 3, 42, nullptr), 300},
        {"dialog-level-reward", std::make_shared<DialogLevelCompleteReward>(nullptr), 400},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // A fresh level each time, so no dialog, and nothing the level did meanwhile, shows in the next.
        runtime->scenes().LoadSceneAsync("GAME");
        Frames(LEVEL_SHOWN);
        shot.record->Show();
        Frames(shot.frames);
        const auto file = ScreenshotFile(data.path(), std::string(shot.name) + ".png");
        system.RequestScreenshot(file);
        Frames(1);
        engine::PngImage png;
        ASSERT_TRUE(png.Load(file)) << file;
        EXPECT_GT(png.DistinctColours(), 8);
        EXPECT_TRUE(MatchesReferencePicture(file, shot.name));
    }
    EXPECT_FALSE(log.Contains("missing picture"));
}
}  // namespace
