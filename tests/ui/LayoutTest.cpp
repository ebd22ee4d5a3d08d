/*
 * Checks where UI elements land on the screen and which pixels they paint. Elements are built
 * under one canvas; their rectangles and text sizes are compared with numbers worked out by hand,
 * or the canvas is painted and single pixels are read. Coordinates start at the bottom left of a
 * 1280 by 720 screen, with y upward. Paint redraws before it reads, while ReadPixel alone looks at
 * the last picture painted, so a change to an element shows only after another Paint.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/BitmapFont.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/LogCapture.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
class LayoutTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        canvas = runtime.CreateObject("MainCanvas");
        canvas->AddComponent<Canvas>();
    }
    // The size is added to the span between the anchors: it is the size itself where both anchors
    // coincide, and a margin where they differ. The position is the offset of the pivot from the
    // anchors.
    RectTransform* Element(GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 at) {
        GameObject* o = runtime.CreateObject("Element", parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        return rt;
    }
    Color Paint(Vec2 at) {
        RenderSystem::Paint(renderer, runtime);
        return renderer.ReadPixel(at);
    }
    GameObject* canvas = nullptr;
};

// The label names the case, because a failure is reported from this shared helper and not from the
// table row.
void ExpectRect(const ScreenRect& r, ScreenRect e, const char* what) {
    EXPECT_NEAR(r.x, e.x, 1e-3) << what;
    EXPECT_NEAR(r.y, e.y, 1e-3) << what;
    EXPECT_NEAR(r.w, e.w, 1e-3) << what;
    EXPECT_NEAR(r.h, e.h, 1e-3) << what;
}

TEST_F(LayoutTest, AnchorsPivotPositionAndScalePlaceElements) {
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, size, at;
        ScreenRect expected;
    };
    // Top right: the anchor (1280, 720) and the offset put the pivot at (1270, 700), and a pivot
    // of (1, 1) leaves the rectangle starting at 1270 - 100 = 1170 and 700 - 50 = 650. Stretched
    // with margins: 1280 - 40 = 1240 wide and 720 - 20 = 700 high, centred, so it starts at (20,
    // 10).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {540, 310, 200, 100}},
        {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {1170, 650, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 1240, 700}},
        {"stretched across the bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 0, 1280, 80}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(canvas, c.aMin, c.aMax, c.pivot, c.size, c.at);
        ExpectRect(rt->GetScreenRect(), c.expected, c.what);
        runtime.DestroyImmediate(rt->gameObject());
    }
    // A child inside a scaled parent: laid out in the parent's rectangle, scaled about its pivot.
    RectTransform* panel = Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 0});
    // The pivot lies at (740, 360). Half scale makes 400 by 200 into 200 by 100 around it, so the
    // panel starts at (640, 310).
    panel->transform().localScale = {0.5f, 0.5f, 1};
    // The scaled panel's top-right corner is at (840, 410), and the child's 40 units shrink to 20,
    // so it starts at (820, 390).
    RectTransform* corner = Element(panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {40, 40}, {0, 0});
    ExpectRect(panel->GetScreenRect(), {640, 310, 200, 100}, "scaled panel");
    ExpectRect(corner->GetScreenRect(), {820, 390, 20, 20}, "child in the scaled panel's top-right corner");
}

TEST_F(LayoutTest, FilledImagesShowTheirShare) {
    RectTransform* rt = Element(canvas, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100});  // 100..300 both ways
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    image->type = Image::Type::Filled;
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        float amount;
        Vec2 filled, empty;
    };
    // Horizontal from the right at 0.25 fills x 250 to 300, so 290 is lit and 240 is not. Vertical
    // from the bottom at 0.3 fills y 100 to 160, so 140 is lit and 180 is not. The radial fill
    // turns about the centre (200, 200).
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.5f, {150, 200}, {250, 200}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.25f, {290, 200}, {240, 200}},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, 0.3f, {200, 140}, {200, 180}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, 0.5f, {200, 250}, {200, 150}},
        {"radial quarter from the bottom, clockwise: the lower left", Image::FillMethod::Radial360, 0, 0.25f, {140, 140}, {260, 140}},
        {"radial three quarters: all but the lower right", Image::FillMethod::Radial360, 0, 0.75f, {260, 260}, {260, 140}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        EXPECT_GT(Paint(c.filled).g, 0.9f) << c.what;
        EXPECT_LT(renderer.ReadPixel(c.empty).g, 0.1f) << c.what;
    }
    // An amount of zero paints nothing, checked here with the radial method left over from the
    // last case.
    image->fillAmount = 0;
    EXPECT_LT(Paint({200, 200}).g, 0.1f);
}

TEST_F(LayoutTest, NineSlicedPanelKeepsItsCorners) {
    RectTransform* rt = Element(canvas, {0, 0}, {0, 0}, {0, 0}, {300, 100}, {100, 100});
    rt->gameObject()->AddComponent<Image>()->SetSprite("Images/panel");
    // Borders are 4 texels at 4x: 16 px of dark edge, the light centre stretched.
    EXPECT_LT(Paint({100 + 8, 100 + 50}).r, 0.2f);
    EXPECT_GT(renderer.ReadPixel({100 + 24, 100 + 50}).r, 0.7f);
    // The right border starts at 300 - 16 = 284, so 280 is still centre. The next point is past
    // 284 across and past 100 - 16 = 84 upward, which puts it in the top-right corner.
    EXPECT_GT(renderer.ReadPixel({100 + 280, 100 + 50}).r, 0.7f);
    EXPECT_LT(renderer.ReadPixel({100 + 292, 100 + 92}).r, 0.2f);
}

TEST_F(LayoutTest, TextWidthFollowsGlyphAdvancesAndAlignment) {
    RectTransform* rt = Element(canvas, {0, 0}, {0, 0}, {0, 0}, {400, 100}, {100, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 16;  // the test font's line is 8 texels: twice its size
    struct Case {
        const char* text;
        float width;
    };
    // A advances 6, B 7, space 3; a character the font lacks takes the placeholder box (6).
    const Case cases[] = {{"AB", 26}, {"A B", 32}, {"A\u00e9", 24}, {"AB\nA", 26}, {"", 0}};
    // Advances count twice at this size: AB is (6 + 7) * 2 = 26 and A B is (6 + 3 + 7) * 2 = 32.
    // With two lines the widest one decides, so AB over A stays at 26.
    for (const Case& c : cases) {
        text->text = c.text;
        EXPECT_FLOAT_EQ(text->PreferredWidth(), c.width) << c.text;
    }
    text->text = "AB\nA";
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 32);
    text->text = "AB";
    text->alignment = Text::Anchor::MiddleRight;
    const ScreenRect r = rt->GetScreenRect();
    // The rectangle runs from x 100 to 500. Right-aligned text ends at its right edge,
    // left-aligned text at 100 + 26 = 126.
    EXPECT_FLOAT_EQ(text->EndPosition(r).x, 500);
    text->alignment = Text::Anchor::MiddleLeft;
    EXPECT_FLOAT_EQ(text->EndPosition(r).x, 126);
    // The text is left-aligned now, so the first glyph starts at x 100. A 16-pixel line centred on
    // y 150 has its top at 158, and a texel covers two pixels each way, so (101, 157) lies in the
    // top-left texel.
    text->color = {1, 0, 0, 1};
    // The first glyph's texel (0, 0) is lit: top-left of the centred line.
    EXPECT_GT(Paint({101, 100 + 50 + 8 - 1}).r, 0.9f);
    EXPECT_LT(renderer.ReadPixel({160, 150}).r, 0.1f);  // past the text
}

TEST_F(LayoutTest, AGlyphTheFontLacksIsABoxNamedOnceInTheLog) {
    BitmapFont::ResetGlobal();
    RectTransform* rt = Element(canvas, {0, 0}, {0, 0}, {0, 0}, {400, 100}, {100, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->alignment = Text::Anchor::LowerLeft;
    text->fontSize = 8;
    text->color = {1, 0, 0, 1};
    LogCapture log;
    text->text = "\u20ac\u20acA\u0416";
    Paint({0, 0});
    // The second paint shows that the limit of one log line holds across frames, and not just
    // within a text that repeats the character.
    Paint({0, 0});
    EXPECT_EQ(log.Count("U+20AC '\u20ac'"), 1) << "one line per missing glyph, however often it is drawn";
    EXPECT_EQ(log.Count("U+0416"), 1);
    EXPECT_EQ(log.Count("BitmapFont: no glyph"), 2);
    EXPECT_GT(renderer.ReadPixel({102, 103}).r, 0.9f) << "the placeholder box is drawn";
}

TEST_F(LayoutTest, WithoutTheFontFilesGlyphsAreBoxes) {
    Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/render/sprites");  // no fonts/ here
    // Comes after the change of root, so that the font is looked for again there and an already
    // loaded one is not used.
    BitmapFont::ResetGlobal();
    RectTransform* rt = Element(canvas, {0, 0}, {0, 0}, {0, 0}, {400, 100}, {100, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->alignment = Text::Anchor::LowerLeft;
    text->fontSize = 8;  // the fallback line is 8 units: scale 1
    text->text = "Hi !";
    // Four characters advance 6 each, 4 * 6 = 24. The space is the third and covers x 112 to 118,
    // which is where the last check reads.
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 24);
    EXPECT_GT(Paint({102, 103}).r, 0.9f);   // a box for 'H'
    EXPECT_LT(renderer.ReadPixel({114, 103}).r, 0.1f);  // no box for the space
}
}  // namespace
