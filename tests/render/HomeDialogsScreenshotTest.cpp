/*
 * Draws the home screen and then its dialogs one after another through a single renderer and
 * runtime. Each shot shows its dialog, runs some frames, saves a picture and compares it with the
 * reference of the same name, then reloads HOME for the next. The log is captured across the whole
 * run, so a picture missing from any of the views fails the test at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SceneManager.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/data/User.hpp"
#include "game/ui/DialogAchievement.hpp"
#include "game/ui/DialogConfirm.hpp"
#include "game/ui/DialogHomeReward.hpp"
#include "game/ui/DialogLeaderBoard.hpp"
#include "game/ui/DialogRate.hpp"
#include "game/ui/DialogShop.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/ReferencePicture.hpp"

namespace {
// The home screen and each dialog it opens, drawn headless at 1280x720 and compared with their
// reference pictures. With BRICKLANDS_SCREENSHOT_DIR set the pictures are kept there to be
// looked at.
class HomeDialogsScreenshotTest : public GameFixture {
protected:
    std::filesystem::path Target(const std::string& name) const {
        const char* dir = std::getenv("BRICKLANDS_SCREENSHOT_DIR");
        // An empty variable counts as unset, and both fall back to the test's own data folder.
        return (dir && *dir ? std::filesystem::path(dir) : data.path()) / (name + ".png");
    }
};

TEST_F(HomeDialogsScreenshotTest, HomeAndItsDialogsAreDrawnWithEveryPicture) {
    AppUtils::Seed(1);  // the reward wheels stop where their reference pictures show them
    User player;
    player.coin = 1250;
    player.buyPower = 2;
    player.buyBullet = 1;
    // Saved before HOME is loaded, so the coins and purchases are stored by the time any view is
    // built.
    player.SaveToLocal();
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    // Starts before the scene loads, so messages logged while the home screen is being built are
    // caught too.
    LogCapture log;
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(5);

    struct Shot {
        const char* name;
        std::shared_ptr<AbstractDialogData> record;
        int frames;
    };
    // The null record stands for the bare home screen. The reward runs for 420 frames, 7 seconds
    // at 60 a second, so that its wheels have stopped. The random seed is set once for all the
    // shots, so a new shot placed before the reward can change where the wheels stop.
    const Shot shots[] = {
        {"home", nullptr, 1},
        {"home-shop", std::make_shared<DialogShop>(), 2},
        {"home-reward", std::make_shared<DialogHomeReward>(), 60 * 7},
        {"home-rate", std::make_shared<DialogRate>(), 2},
        {"home-confirm", std::make_shared<DialogConfirm>("Are you sure want to quit game?"), 2},
        {"home-leaderboard", std::make_shared<DialogLeaderBoard>(), 2},
        {"home-achievement", std::make_shared<DialogAchievement>(), 2},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // With the opening effect skipped, two frames are enough for most of the dialogs.
        if (shot.record) shot.record->IgnoreEffectOpen()->Show();
        Frames(shot.frames);
        const auto file = Target(shot.name);
        ASSERT_TRUE(renderer.SaveScreenshot(file));
        engine::PngImage png;
        // A failed assertion here ends the whole test, so the later shots are not taken; a
        // mismatch with a reference only marks a failure and goes on.
        ASSERT_TRUE(png.Load(file));
        EXPECT_EQ(png.width(), 1280);
        EXPECT_GT(png.DistinctColours(), 8);
        EXPECT_TRUE(MatchesReferencePicture(file, shot.name));
        // Each dialog over the bare home screen.
        runtime->scenes().LoadSceneAsync("HOME");
        // The load is asynchronous, so frames must run before the next dialog is shown, or it
        // could open over the old scene.
        Frames(2);
    }
    EXPECT_FALSE(log.Contains("missing picture")) << "every picture the views name is in the atlas";
    EXPECT_FALSE(log.Contains("cannot build"));
}
}  // namespace
