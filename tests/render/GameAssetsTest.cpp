#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/BitmapFont.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "support/LogCapture.hpp"

using namespace engine;

// The game's own atlas and font: every entry reads cleanly and every sheet they name loads.
TEST(GameAssetsTest, AtlasAndFontLoadWithEverySheet) {
    const auto assets = std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets";
    if (!std::filesystem::exists(assets / "sprites/atlas.json")) GTEST_SKIP() << "no game atlas in this tree";
    Renderer renderer;
    RendererSettings settings;
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    LogCapture log;
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadFile(assets / "sprites/atlas.json"));
    BitmapFont font;
    ASSERT_TRUE(font.LoadFile(assets / "fonts/pixel.json", assets / "fonts/missing.png"));  // the file names its picture
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_GT(atlas.FrameCount(), 0);
    for (const std::string& name : atlas.FrameNames()) {
        const SpriteFrame* f = atlas.FindFrame(name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(renderer.LoadSheet(f->sheet)) << name;
    }
    EXPECT_NE(&font.Find(U'A'), &font.Find(U'\u2603'));  // a real glyph, not the fallback
    EXPECT_GT(font.LineWidth("Hello"), 0);
    EXPECT_TRUE(renderer.LoadSheet(font.sheet()));
    EXPECT_FALSE(log.Contains("cannot load sheet"));
}
