#include "play/PlayGame.hpp"

#include <algorithm>
#include <regex>

#include "engine/core/Runtime.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/ToastPrefab.hpp"

namespace {
using WindowKeys = PlayGame;

std::vector<std::filesystem::path> Screenshots(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data / "screenshots", ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ToastText(engine::Runtime& runtime) {
    auto toasts = runtime.FindObjectsOfType<ToastPrefab>();
    return toasts.empty() || !toasts.front()->textContent.Get() ? "" : toasts.front()->textContent->text;
}

// F12 on the home screen: the picture of the screen lands in the data folder's screenshots/, named
// by the time, a toast says where, and a second press in the same second keeps the first picture.
TEST_F(WindowKeys, F12SavesAScreenshotAndSaysSoInAToast) {
    Start({"--scene", "HOME"});
    ASSERT_TRUE(FramesUntilLogged("Scene loaded: HOME", 10));
    Frames(5);
    Key(SDLK_F12);
    Frames(3);
    const auto files = Screenshots(data().path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(bricklands-\d{8}-\d{6}\.png)"))) << name;
    engine::PngImage png;
    ASSERT_TRUE(png.Load(files[0]));
    EXPECT_EQ(png.width(), 1280);
    EXPECT_GT(png.DistinctColours(), 8) << "the home screen, not an empty frame";
    EXPECT_EQ(ToastText(app().runtime()), "Screenshot saved: " + name);

    Key(SDLK_F12);
    Key(SDLK_F12);
    Frames(3);
    EXPECT_GE(Screenshots(data().path()).size(), 2u) << "no picture replaces another";
}
}  // namespace
