/*
 * Builds a small scene from stored text, draws it without a window and checks chosen pixels of the
 * PNG it writes. The fixture registers the render and UI components first, since the stored tree
 * names its components by type. A test builds the tree, steps the runtime so the components have
 * run, asks a RenderSystem for a shot and steps once more, because the picture is written during
 * that step. The last two tests open renderers of their own, for letterboxing and for a machine
 * without a display.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>  // the test target has no SDL include path of its own

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "support/LogCapture.hpp"
#include "support/RenderFixture.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {
// A small scene written as a stored tree, so the registrations are exercised too.
constexpr const char* SCENE = R"({"name": "Root", "children": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"orthographicSize": 5.625, "backgroundColor": [0.2, 0.4, 0.9]}}]},
  {"name": "Hero", "position": [-2, 0, 0], "scale": [-2, 2, 1],
   "components": [{"type": "SpriteRenderer", "fields": {"sprite": "MiniRun_0", "sortingOrder": 3, "flipY": true}},
                  {"type": "Animator", "fields": {"entryState": "MiniRun", "speed": 0.5}}]},
  {"name": "Hills", "position": [0, -3, 1], "components": [{"type": "ParallaxLayer", "fields": {"sprite": "MiniRun_1", "factor": 0.5}}]},
  {"name": "MainCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
    {"name": "Bar", "position": [20, -20],
     "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 40]}},
                    {"type": "Image", "fields": {"color": "#ff0000", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}}]},
    {"name": "Fire", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-100, 100], "sizeDelta": [120, 120]}},
       {"type": "Image", "fields": {"sprite": "Images/panel"}},
       {"type": "Button", "fields": {"interactable": false, "targetGraphic": {"ref": 1}}}], "id": 1},
    {"name": "Label", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [600, 80]}},
       {"type": "Text", "fields": {"text": "AB", "fontSize": 48, "alignment": "MiddleCenter", "color": [1, 1, 0]}}]}]}]})";

class ScreenshotTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RegisterRenderComponents(ComponentRegistry::Global());
        RegisterUiComponents(ComponentRegistry::Global());
    }
    // Google Test makes a new fixture for each test, so each one writes its pictures to a folder
    // of its own.
    TempDir dir;
};

TEST_F(ScreenshotTest, StoredSceneIsBuiltWithItsFields) {
    LogCapture log;
    ASSERT_NE(PrefabLoader::BuildFromText(SCENE, "scene"), nullptr);
    // The first captured line is printed on failure; the empty check keeps front() off an empty
    // list.
    EXPECT_FALSE(log.Contains("unknown")) << (log.lines().empty() ? "" : log.lines().front());
    runtime.Step();
    auto* hero = GameObject::Find("Hero")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(hero->sortingOrder, 3);
    EXPECT_TRUE(hero->flipY);
    EXPECT_EQ(hero->sprite(), "MiniRun_0");  // the animator's first frame
    auto* bar = GameObject::Find("Bar")->GetComponent<Image>();
    EXPECT_EQ(bar->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    auto* fire = GameObject::Find("Fire");
    EXPECT_FALSE(fire->GetComponent<Button>()->interactable);
    // The stored reference gives only the object's id, 1. It has to resolve to the Image on that
    // object, the component the field points to.
    EXPECT_EQ(fire->GetComponent<Button>()->targetGraphic.Get(), fire->GetComponent<Image>());
    const ScreenRect r = fire->GetComponent<RectTransform>()->GetScreenRect();
    // Anchor (1, 0) is the canvas's bottom-right corner, with y up. The offset (-100, 100) puts
    // the centre of the 120 square at (1180, 100), and going back half the size gives its
    // lower-left corner, (1120, 40).
    EXPECT_FLOAT_EQ(r.x, 1280 - 100 - 60);
    EXPECT_FLOAT_EQ(r.y, 100 - 60);
    EXPECT_EQ(GameObject::Find("Label")->GetComponent<Text>()->alignment, Text::Anchor::MiddleCenter);
    EXPECT_FLOAT_EQ(Camera::main()->backgroundColor.b, 0.9f);
}

TEST_F(ScreenshotTest, HeadlessScreenshotIsAFullSizedPictureOfTheScene) {
    ASSERT_NE(PrefabLoader::BuildFromText(SCENE, "scene"), nullptr);
    // The system hooks itself into the runtime's steps: nothing below tells it to draw directly.
    RenderSystem system(runtime, renderer);
    for (int i = 0; i < 3; ++i) runtime.Step();
    EXPECT_EQ(system.framesDrawn(), 0);  // headless: nothing drawn unless asked
    const auto file = dir.path() / "shot.png";
    // The request waits for the next step, which draws one frame for it and clears it.
    system.RequestScreenshot(file);
    runtime.Step();
    EXPECT_EQ(system.framesDrawn(), 1);
    EXPECT_FALSE(system.screenshotPending());
    PngImage png;
    ASSERT_TRUE(png.Load(file));
    EXPECT_EQ(png.width(), 1280);
    EXPECT_EQ(png.height(), 720);
    // More than five colours rules out a flat or nearly empty picture.
    EXPECT_GT(png.DistinctColours(), 5);
    // The sky, the half-filled bar top-left (origin top-left in the file), the panel's dark edge.
    EXPECT_NEAR(png.Pixel(640, 100).b, 0.9f, 0.01);
    // The bar starts 20 in from the corner and is 300 wide, so half filled it covers x 20 to 170.
    // x 30 is red; x 250 is in the empty half and shows the sky, whose red is 0.2.
    EXPECT_GT(png.Pixel(30, 30).r, 0.9f);
    EXPECT_LT(png.Pixel(250, 30).r, 0.5f);
    // The button's left edge is at 1280 - 160 = 1120, so this pixel lies 4 inside it, at the
    // height of its centre.
    EXPECT_LT(png.Pixel(1280 - 160 + 4, 720 - 100).r, 0.2f);

    // The direct call the start-up uses paints the current scene too.
    const auto again = dir.path() / "again.png";
    ASSERT_TRUE(renderer.SaveScreenshot(again));
    PngImage second;
    ASSERT_TRUE(second.Load(again));
    EXPECT_EQ(second.DistinctColours(), png.DistinctColours());
}

// A text's letters scale with its element, as the get-ready banner's do when its panel shrinks.
TEST_F(ScreenshotTest, ATextIsDrawnAtItsElementsScale) {
    ASSERT_NE(PrefabLoader::BuildFromText(SCENE, "scene"), nullptr);
    RenderSystem system(runtime, renderer);
    runtime.Step();
    // The rows and columns showing the label's yellow.
    auto yellowExtent = [&](const char* name) {
        const auto file = dir.path() / name;
        system.RequestScreenshot(file);
        runtime.Step();
        PngImage png;
        EXPECT_TRUE(png.Load(file));
        int rows = 0, columns = 0;
        for (int y = 0; y < png.height(); ++y) {
            bool any = false;
            for (int x = 0; x < png.width(); ++x) {
                const auto c = png.Pixel(x, y);
                // The bounds let only strong yellow through: the red bar fails on green, the sky
                // on red and blue.
                any |= c.r > 0.9f && c.g > 0.9f && c.b < 0.2f;
            }
            // A bool adds 1 or 0, so a row counts once however many yellow pixels it holds.
            rows += any;
        }
        // Columns need a pass of their own, going down each one. The results count lines with
        // yellow in them, not the distance from first to last, so the gap between the letters adds
        // nothing.
        for (int x = 0; x < png.width(); ++x) {
            bool any = false;
            for (int y = 0; y < png.height(); ++y) {
                const auto c = png.Pixel(x, y);
                any |= c.r > 0.9f && c.g > 0.9f && c.b < 0.2f;
            }
            columns += any;
        }
        return std::pair<int, int>{rows, columns};
    };
    const auto [fullRows, fullColumns] = yellowExtent("full.png");
    // Text that is not drawn would give 0 rows both times and pass the comparison below, so the
    // letters must show first.
    ASSERT_GT(fullRows, 20);
    GameObject::Find("Label")->transform().localScale = {1, 0.5f, 1};
    const auto [halfRows, halfColumns] = yellowExtent("half.png");
    // Only y was halved. Rounding and soft edges can move the height by a row or so, but the width
    // has to stay exactly the same.
    EXPECT_NEAR(halfRows, fullRows / 2.0, 2) << "the letters keep their height in a shrunk element";
    EXPECT_EQ(halfColumns, fullColumns);
}

TEST_F(ScreenshotTest, OtherFrameSizesLetterboxTheScreen) {
    Renderer wide;
    RendererSettings settings;
    settings.headless = true;
    settings.width = 1000;
    // The screen stays 1280 by 720 in its own units. The scale is the smaller of 1000/1280 and
    // 300/720, about 0.4167, so the picture is 533.33 pixels wide with a bar of 233.33 on each
    // side.
    settings.height = 300;  // wider than 16:9: bars left and right
    ASSERT_TRUE(wide.Open(settings));
    const Vec2 topLeft = wide.NormalizedToScreen({0, 0});
    const Vec2 middle = wide.NormalizedToScreen({0.5f, 0.5f});
    EXPECT_NEAR(middle.x, 640, 1e-3);
    EXPECT_NEAR(middle.y, 360, 1e-3);
    EXPECT_LT(topLeft.x, 0);  // in the bar
    // Normalized positions start at the top left and screen positions at the bottom left, so y 0
    // becomes 720.
    EXPECT_NEAR(topLeft.y, 720, 1e-3);
    // 500 is the window's middle and 266.6667 half the picture's width: together its right edge.
    EXPECT_NEAR(wide.WindowToScreen({500 + 266.6667f, 0}).x, 1280, 0.01);
    const auto file = dir.path() / "wide.png";
    ASSERT_TRUE(wide.SaveScreenshot(file));
    PngImage png;
    ASSERT_TRUE(png.Load(file));
    EXPECT_EQ(png.width(), 1000);
    EXPECT_EQ(png.height(), 300);
}

// A window asked for where there is no display is refused with the reason (the game then stops
// with that line); headless needs none.
TEST_F(ScreenshotTest, WindowWithoutADisplayIsRefused) {
    // A video driver that does not exist stands for a machine without a display.
    const std::string driver = SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "";
    // SDL reads this variable when its video part starts, so it has to be set before Open.
    SDL_setenv("SDL_VIDEODRIVER", "nowhere", 1);
    Renderer windowed;
    EXPECT_FALSE(windowed.Open(RendererSettings{}));
    EXPECT_FALSE(windowed.IsOpen());
    EXPECT_NE(windowed.openError().find("no display"), std::string::npos) << windowed.openError();
    RendererSettings headless;
    headless.headless = true;
    // A refused renderer can be opened again, here with the bad driver still set.
    EXPECT_TRUE(windowed.Open(headless));
    EXPECT_TRUE(windowed.IsHeadless());
    // The environment belongs to the whole process, so the driver name is written back for the
    // tests that follow.
    SDL_setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    // The fixture's renderer is open, so it is the folder that makes this save fail, with false as
    // the answer.
    EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent-folder/x.png"));
}
}  // namespace
