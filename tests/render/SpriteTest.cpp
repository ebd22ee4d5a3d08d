/*
 * Checks the sprite atlas and sprite drawing by reading single pixels back from the renderer.
 * MakeSprite adds an object showing a picture, and Paint draws the whole scene before it reads a
 * pixel. Later ReadPixel calls look at that same painted frame, so a change to the scene needs
 * another Paint to be seen. With the fixture's camera one world unit is 64 pixels, the origin is
 * at (640, 360) and y goes up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParallaxLayer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/LogCapture.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
const Color RED{220 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1};
const Color GREEN{40 / 255.0f, 200 / 255.0f, 60 / 255.0f, 1};

// The margin of 0.02 is about 5 steps out of 255, for rounding. Alpha is not compared.
void ExpectColour(Color actual, Color expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 0.02) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.02) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.02) << where;
}

class SpriteTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        camera = MakeMainCamera();
    }
    SpriteRenderer* MakeSprite(const char* picture, Vec3 at, int order = 0) {
        GameObject* o = runtime.CreateObject(picture);
        o->transform().localPosition = at;
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(picture);
        s->sortingOrder = order;
        return s;
    }
    // Draws directly, without a runtime step, so nothing moves or animates between the set-up and
    // the picture.
    Color Paint(Vec2 at) {
        RenderSystem::Paint(renderer, runtime);
        return renderer.ReadPixel(at);
    }
    Camera* camera = nullptr;
};

TEST_F(SpriteTest, AtlasGivesFramesAnimationsAndSlices) {
    const SpriteAtlas& atlas = SpriteAtlas::Global();
    EXPECT_FLOAT_EQ(atlas.pixelsPerUnit(), 16);
    const SpriteFrame* f = atlas.FindFrame("MiniRun_2");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, 32);
    EXPECT_EQ(f->w, 16);
    EXPECT_FLOAT_EQ(f->pivotY, 0);
    // SheetFile gives a normalised path, so the expected one is normalised too before the strings
    // are compared.
    EXPECT_EQ(SpriteAtlas::SheetFile(f->sheet), (Resources::Root() / "sprites/hero.png").lexically_normal().string());
    const SpriteAnimation* run = atlas.FindAnimation("MiniRun");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->frames.size(), 3u);
    EXPECT_FLOAT_EQ(run->fps, 12);
    EXPECT_TRUE(run->loop);
    EXPECT_FALSE(atlas.FindAnimation("MiniDie")->loop);
    const SpriteFrame* panel = atlas.FindFrame("Images/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->sliced);
    EXPECT_EQ(panel->border[0], 4);
    EXPECT_EQ(atlas.FindFrame("Broken"), nullptr);  // zero width: refused at load
}

TEST_F(SpriteTest, BadAtlasTextIsLoggedAndLeavesNoFrames) {
    LogCapture log;
    SpriteAtlas atlas;
    // The text stops inside an object, so parsing fails; the log names the file by the second
    // argument.
    EXPECT_FALSE(atlas.LoadText("{\"frames\": ", "broken.json", "."));
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_EQ(atlas.FrameCount(), 0);
    // Text that parses counts as loaded even when its entries are bad. A has no sheet and is
    // dropped, Z was never there, so R is kept with no frames.
    EXPECT_TRUE(atlas.LoadText(R"({"frames": {"A": {"x": 0}}, "animations": {"R": {"frames": ["A", "Z"]}}})", "odd.json", "."));
    EXPECT_TRUE(log.Contains("frame A has no sheet"));
    EXPECT_EQ(atlas.FindAnimation("R")->frames.size(), 0u);
}

TEST_F(SpriteTest, PictureIsDrawnAtItsPositionAndSize) {
    MakeSprite("MiniRun_0", {1, 0, 0});
    // One unit right of the centre, 16 texels at 4x: 64 px around x = 704.
    ExpectColour(Paint({704 + 30, 360 - 30}), RED, "inside");
    // Half of 64 is 32: 30 from the centre is still inside, 34 is just outside.
    ExpectColour(renderer.ReadPixel({704 + 34, 360}), {0, 0, 0, 1}, "past the right edge");
    ExpectColour(renderer.ReadPixel({704 - 34, 360}), {0, 0, 0, 1}, "past the left edge");
}

TEST_F(SpriteTest, MissingPictureDrawsMagentaAndLogsOnce) {
    LogCapture log;
    SpriteRenderer* s = MakeSprite("NoSuchPicture", {0, 0, 0});
    // A second object with the same picture, and a second Paint below, must not log again: the
    // message comes once for the name, not for each sprite or frame.
    MakeSprite("NoSuchPicture", {3, 0, 0});
    ExpectColour(Paint({640, 360}), Renderer::PLACEHOLDER_COLOR, "placeholder");
    RenderSystem::Paint(renderer, runtime);
    EXPECT_EQ(log.Count("missing picture NoSuchPicture"), 1);
    // The placeholder belongs to the drawing only; the sprite itself has no frame.
    EXPECT_EQ(s->frame(), nullptr);
    // A sheet that cannot be read also shows the placeholder.
    s->SetSprite("Lost");
    ExpectColour(Paint({640, 360}), Renderer::PLACEHOLDER_COLOR, "lost sheet");
    EXPECT_EQ(log.Count("cannot load sheet"), 1);
}

TEST_F(SpriteTest, DrawingOrderIsSortingOrderThenFarToNearThenCreation) {
    struct Case {
        const char* what;
        int orderA, orderB;
        float zA, zB;
        Color top;  // A is red, B is green; B is made second
    };
    // Both sprites stand on the same spot, so the colour there tells which was drawn last. In the
    // last case A is nearer at z -1, yet B's order 1 beats A's 0 and green shows.
    const Case cases[] = {
        {"same order and z: the later one on top", 0, 0, 0, 0, GREEN},
        {"higher sorting order wins over creation", 5, 0, 0, 0, RED},
        {"nearer (lower z) on top within an order", 0, 0, -1, 0, RED},
        {"sorting order before z", 0, 1, -1, 0, GREEN},
    };
    for (const Case& c : cases) {
        SpriteRenderer* a = MakeSprite("MiniRun_0", {0, 0, c.zA}, c.orderA);
        SpriteRenderer* b = MakeSprite("MiniRun_1", {0, 0, c.zB}, c.orderB);
        ExpectColour(Paint({654, 350}), c.top, c.what);  // a red texel of MiniRun_0
        // Removed at once: no step runs between cases, and a sprite left over would show in the
        // next picture.
        runtime.DestroyImmediate(a->gameObject());
        runtime.DestroyImmediate(b->gameObject());
    }
}

TEST_F(SpriteTest, NegativeScaleFlipsAboutThePivotAndAlphaBlends) {
    // MiniRun_2 has its pivot at the bottom and an empty top half: flipped vertically it hangs
    // below the object instead.
    SpriteRenderer* s = MakeSprite("MiniRun_2", {0, 0, 0});
    // The pivot is on the bottom edge, so a picture one unit high has its centre 0.5 above the
    // object.
    const Bounds up = s->WorldBounds();
    EXPECT_NEAR(up.center.y, 0.5f, 1e-5);
    // Scale y -1 mirrors the picture about its pivot, taking the centre from 0.5 to -0.5, and x 2
    // widens it from one unit to two.
    s->transform().localScale = {2, -1, 1};
    const Bounds down = s->WorldBounds();
    EXPECT_NEAR(down.center.y, -0.5f, 1e-5);
    EXPECT_NEAR(down.size.x, 2, 1e-5);
    const Color blue{40 / 255.0f, 60 / 255.0f, 220 / 255.0f, 1};
    // The picture now hangs from y 360 down to 296, with the filled half ending at 328: 350 is
    // blue, and 310 shows the black behind it.
    ExpectColour(Paint({640, 360 - 10}), blue, "flipped: the filled half is now just below the pivot");
    ExpectColour(renderer.ReadPixel({640, 360 - 50}), {0, 0, 0, 1}, "flipped: the empty half further down");
    s->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(s->GetAlpha(), 0.5f);
    ExpectColour(Paint({640, 360 - 10}), {blue.r / 2, blue.g / 2, blue.b / 2, 1}, "half alpha over black");
}

TEST_F(SpriteTest, FadeTweensDriveSpriteAlphaThroughTheFrameLoop) {
    SpriteRenderer* s = MakeSprite("MiniRun_1", {0, 0, 0});
    runtime.Step();
    Tween::Fade(*s->gameObject(), *s, 0, 0.5).SetEase(Ease::Linear);
    // 15 steps of 1/60 s are half of the 0.5 s fade, so linear easing puts alpha at 0.5. The next
    // 15 finish it.
    for (int i = 0; i < 15; ++i) runtime.Step();
    EXPECT_NEAR(s->color.a, 0.5f, 0.02f);
    for (int i = 0; i < 15; ++i) runtime.Step();
    EXPECT_FLOAT_EQ(s->color.a, 0);
    EXPECT_FLOAT_EQ(Paint({640, 360}).g, 0);  // fully faded: nothing drawn over the black sky
}

TEST_F(SpriteTest, ParallaxLayerFollowsAFractionOfTheCamera) {
    GameObject* o = runtime.CreateObject("Hills");
    auto* layer = o->AddComponent<ParallaxLayer>();
    layer->sprite = "MiniRun_1";
    layer->factor = 0.25f;
    EXPECT_FLOAT_EQ(layer->OffsetX(8), 2);
    // The view is 1280 / 64 = 20 units wide and the picture one unit, so only repeating it can put
    // green at both x 5 and x 1275.
    camera->transform().localPosition = {8, 0, -10};
    // The picture repeats across the whole view.
    for (float x : {5.0f, 400.0f, 1275.0f}) ExpectColour(Paint({x, 360}), GREEN, "repeated");
    ExpectColour(renderer.ReadPixel({640, 360 + 40}), {0, 0, 0, 1}, "above the strip");
}
}  // namespace
