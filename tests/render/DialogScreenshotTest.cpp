#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "game/ui/DialogRevivePrefab.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/ScreenshotOut.hpp"

namespace {
class DialogScreenshotTest : public GameFixture {};

// Each level dialog over a running level, once its opening (and for the level-complete view its
// count-up and stars) has played.
TEST_F(DialogScreenshotTest, LevelDialogsAreDrawnOverTheLevel) {
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    GameManager::Get().selectedLevel = 1;
    runtime->scenes().LoadSceneAsync("GAME");
    Frames(5);
    LogCapture log;
    struct Shot {
        const char* file;
        std::shared_ptr<AbstractDialogData> record;
        int frames;
    };
    const std::vector<Shot> shots{
        {"dialog-pause.png", std::make_shared<DialogGamePause>(nullptr), 30},
        {"dialog-game-over.png", std::make_shared<DialogGameOver>(false, nullptr), 30},
        {"dialog-revive.png", std::make_shared<DialogRevive>(2, nullptr), 90},
        {"dialog-level-complete.png", std::make_shared<DialogLevelComplete>(12340, 9000, 12340, 3, 42, nullptr), 300},
        {"dialog-level-reward.png", std::make_shared<DialogLevelCompleteReward>(nullptr), 400},
    };
    for (const Shot& shot : shots) {
        shot.record->Show();
        Frames(shot.frames);
        const auto file = ScreenshotFile(data.path(), shot.file);
        system.RequestScreenshot(file);
        Frames(1);
        engine::PngImage png;
        ASSERT_TRUE(png.Load(file)) << file;
        EXPECT_GT(png.DistinctColours(), 8);
        for (engine::GameObject* view : {engine::GameObject::Find("DialogGamePausePrefab"), engine::GameObject::Find("DialogGameOverPrefab"),
                                         engine::GameObject::Find("DialogRevivePrefab"), engine::GameObject::Find("DialogLevelCompletePrefab"),
                                         engine::GameObject::Find("DialogLevelCompleteRewardPrefab")}) {
            if (view) runtime->Destroy(view);
        }
        Frames(1);
    }
    EXPECT_FALSE(log.Contains("missing picture"));
}
}  // namespace
