/*
 * Loads the level scene through the runtime's scene manager and checks the object tree that comes
 * out: the session's links to its views, the touch pads, the camera with its trigger, and one
 * rendered picture. Every test goes through LoadGame before it looks at anything, since lookups by
 * name, tag or type find the scene's objects only once it is built. A physics world is registered
 * with the runtime for the length of each test.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/GameScene.hpp"
#include "game/ui/ImageAnimCanvas.hpp"
#include "game/ui/TextLoading.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "support/GameFixture.hpp"
#include "support/HeadlessScreen.hpp"
#include "support/LogCapture.hpp"

namespace {
class GameSceneTreeTest : public GameFixture {
protected:
    GameSceneTreeTest() { runtime->AddSystem(&physics); }
    // The member is destroyed right after this body while the runtime, which belongs to the base,
    // lives on. The system has to come off here, or the runtime would keep a dangling pointer.
    ~GameSceneTreeTest() override { runtime->RemoveSystem(&physics); }

    // The level scene as the player reaches it, with level 1 chosen.
    GameScene* LoadGame() {
        GameManager::Get().selectedLevel = 1;
        runtime->scenes().LoadSceneAsync("GAME");
        // The load is only requested above; one frame carries it out, and the search below relies
        // on that. A missing session comes back as null, which the tests assert on.
        Frames(1);
        auto scenes = runtime->FindObjectsOfType<GameScene>();
        return scenes.empty() ? nullptr : scenes.front();
    }
    // Passing true includes inactive objects, which the tests need for views such as ViewLoading
    // once it is hidden.
    engine::GameObject* Named(const char* name) { return runtime->Find(name, true); }
    // A missing object, or one without a RectTransform, yields a default rectangle, so callers
    // that care about presence check Named first.
    engine::ScreenRect RectOf(const char* name) {
        engine::GameObject* o = Named(name);
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->GetScreenRect() : engine::ScreenRect{};
    }

    engine::PhysicsWorld physics;  // the hero stands on the level's ground
};

// Strict comparisons make touching edges count as apart: with a.x 0, a.w 100 and b.x 100, the test
// 100 < 0 + 100 fails and there is no overlap.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Null becomes a readable word, so a broken link shows up as a failed comparison instead of a
// crash.
std::string NameOf(const engine::Component* c) { return c ? c->gameObject()->name : "(none)"; }
std::string NameOf(const engine::GameObject* o) { return o ? o->name : "(none)"; }

TEST_F(GameSceneTreeTest, BuildsCleanlyAndLinksEverySessionView) {
    LogCapture log;
    GameScene* session = LoadGame();
    ASSERT_NE(session, nullptr);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("GAME.json"), std::string::npos) << line;

    struct Link {
        const char* field;
        std::string target;
        const char* expected;
    };
    // Every name is resolved while the list is built, and a mismatch does not end the loop, so one
    // run reports all broken links by field.
    for (const Link& link : {
             Link{"mainCamera", NameOf(session->mainCamera.Get()), "Main Camera"},
             Link{"viewLoading", NameOf(session->viewLoading.Get()), "ViewLoading"},
             Link{"playerLoading", NameOf(session->playerLoading.Get()), "PlayerLoading"},
             Link{"textLoading", NameOf(session->textLoading.Get()), "TextLoading"},
             Link{"viewReady", NameOf(session->viewReady.Get()), "ViewReady"},
             Link{"textReady", NameOf(session->textReady.Get()), "TextReady"},
             Link{"viewBossBlood", NameOf(session->viewBossBlood.Get()), "ViewBossBlood"},
             Link{"bossBloodProgress", NameOf(session->bossBloodProgress.Get()), "BossBloodFill"},
             Link{"btnPause", NameOf(session->btnPause.Get()), "ButtonPause"},
             Link{"btnShop", NameOf(session->btnShop.Get()), "ButtonShop"},
             Link{"viewScore", NameOf(session->viewScore.Get()), "ViewScore"},
             Link{"viewCoin", NameOf(session->viewCoin.Get()), "ViewCoin"},
             Link{"textLevel", NameOf(session->textLevel.Get()), "TextLevel"},
             Link{"textScore", NameOf(session->textScore.Get()), "TextScore"},
             Link{"textCoin", NameOf(session->textCoin.Get()), "TextCoin"},
             Link{"textTime", NameOf(session->textTime.Get()), "TextTime"},
         }) {
        EXPECT_EQ(link.target, link.expected) << link.field;
    }
    // The fill shows the boss's share of health; the loading player runs on its own picture.
    ASSERT_TRUE(session->bossBloodProgress);
    EXPECT_EQ(session->bossBloodProgress->type, engine::Image::Type::Filled);
    ASSERT_TRUE(session->playerLoading);
    EXPECT_EQ(session->playerLoading->image.Get(), session->playerLoading->gameObject()->GetComponent<engine::Image>());
    EXPECT_GE(session->playerLoading->sprites.size(), 2u);
    EXPECT_FALSE(session->viewBossBlood->activeSelf()) << "no boss bar before a boss shows up";
}

// Thumbs on a phone: big separate pads, moving on the left, jumping and shooting on the right,
// drawn see-through so the level shows under them, and quiet (the hero's moves make their own sounds).
TEST_F(GameSceneTreeTest, ControlsSitUnderTheThumbs) {
    ASSERT_NE(LoadGame(), nullptr);
    struct Pad {
        const char* name;
        bool left;
    };
    const Pad pads[] = {{"ButtonMoveLeft", true}, {"ButtonMoveRight", true}, {"ButtonMoveDown", true},
                        {"ButtonJump", false}, {"ButtonFire", false}};
    for (const Pad& pad : pads) {
        SCOPED_TRACE(pad.name);
        engine::GameObject* o = Named(pad.name);
        ASSERT_NE(o, nullptr);
        auto* button = o->GetComponent<BaseButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->soundButton, ESound::NON);
        // A top edge (y + h) under 360 counts as the lower half, so y grows upwards from the
        // bottom of a 1280 by 720 screen.
        const engine::ScreenRect r = RectOf(pad.name);
        EXPECT_GE(std::min(r.w, r.h), 100.f) << "a thumb-sized hit area";
        // Side and area are both bounded: 100 by 100 passes the check above, but its 10000 is
        // short of 20000, so a pad with a side of 100 must be 200 long.
        EXPECT_GE(r.w * r.h, 200.f * 100.f);
        EXPECT_LT(r.y + r.h, 720 / 2.f) << "in the lower half";
        if (pad.left) {
            EXPECT_LT(r.x + r.w, 1280 / 2.f);
        } else {
            EXPECT_GT(r.x, 1280 / 2.f);
        }
        const engine::Image* picture = nullptr;
        // Images without a sprite are passed over; if several have one, the last found is checked.
        for (const engine::Image* image : o->GetComponentsInChildren<engine::Image>(true)) {
            if (!image->sprite().empty()) picture = image;
        }
        ASSERT_NE(picture, nullptr) << "a picture on the pad";
        EXPECT_LT(picture->color.a, 1.f) << "see-through";
        for (const Pad& other : pads) {
            if (&other == &pad) continue;
            EXPECT_FALSE(Overlap(r, RectOf(other.name))) << other.name;
        }
    }
}

// The camera shows the ground (y 0..2) at the bottom and a level of up to 12 rows; its trigger
// covers the whole view and reaches ahead of it, so enemies wake before they scroll in.
TEST_F(GameSceneTreeTest, CameraFramesTheLevelAndWakesWhatComesIntoView) {
    GameScene* session = LoadGame();
    ASSERT_NE(session, nullptr);
    engine::Camera* camera = session->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 at = camera->transform().position();
    // orthographicSize is half the visible height in world units, so the bounds below need at
    // least (11.5 - 0.5) / 2 = 5.5.
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * camera->aspect();
    EXPECT_LE(at.y - halfHeight, 0.5f);
    EXPECT_GE(at.y - halfHeight, 0.f) << "no empty band under the ground";
    EXPECT_GE(at.y + halfHeight, 11.5f);

    engine::GameObject* trigger = runtime->FindWithTag("CameraCollider");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->transform().parent(), &camera->transform()) << "it travels with the camera";
    auto* box = trigger->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    const engine::Bounds b = box->bounds();
    // The left, bottom and top edges of the trigger need only reach the edge of the view; the
    // right one, where the level scrolls in, has to go 2 units past it.
    EXPECT_LE(b.Min().x, at.x - halfWidth);
    EXPECT_GE(b.Max().x, at.x + halfWidth + 2);
    EXPECT_LE(b.Min().y, at.y - halfHeight);
    EXPECT_GE(b.Max().y, at.y + halfHeight);
}

// A picture of the first level once the get-ready sequence is over (the session hides the loading
// overlay and the banner it was given), with the boss bar half full: every picture the tree names
// is in the atlas.
TEST_F(GameSceneTreeTest, HeadUpDisplayIsDrawn) {
    HeadlessScreen screen(*runtime, data.path());
    ASSERT_TRUE(screen.opened());
    GameScene* session = LoadGame();
    ASSERT_NE(session, nullptr);
    LogCapture log;
    // 240 frames are 4 s at 60 frames per second, well past the 2.5 s of the ready sequence.
    Frames(4 * 60);
    EXPECT_FALSE(Named("ViewLoading")->activeInHierarchy());
    EXPECT_FALSE(Named("ViewReady")->activeInHierarchy());
    Named("ViewBossBlood")->SetActive(true);
    session->bossBloodProgress->fillAmount = 0.5f;
    // The request is served by the next frame, so the file can be read only after it.
    const auto file = screen.RequestShot("game-hud.png");
    Frames(1);
    engine::PngImage png;
    ASSERT_TRUE(png.Load(file)) << file;
    EXPECT_GT(png.DistinctColours(), 8);
    EXPECT_FALSE(log.Contains("missing picture"));
}
}  // namespace
