#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "game/session/TouchControlsLook.hpp"
#include "game/ui/BaseButton.hpp"
#include "support/UiFixture.hpp"
#include "support/UiTaps.hpp"

namespace {
// One pad under a faded-looking controls group, as the level scene has them.
constexpr const char* CONTROLS = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Controls", "components": [{"type": "TouchControlsLook", "fields": {"fadedAlpha": 0.2, "fadeSeconds": 0.25}}],
   "children": [
    {"name": "ButtonJump",
     "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
                     "anchoredPosition": [-120, 150], "sizeDelta": [200, 200]}},
                    {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
                    {"type": "BaseButton", "fields": {"soundButton": 0}}],
     "children": [{"name": "Picture",
                   "components": [{"type": "RectTransform", "fields": {"sizeDelta": [140, 140]}},
                                  {"type": "Image", "fields": {"sprite": "Images/bt-jump", "color": [1, 1, 1, 0.6],
                                                               "raycastTarget": false}}]}]}]}]})";

class TouchControlsLookTest : public UiFixture {
protected:
    void SetUp() override {
        Build(CONTROLS);
        Frame();
        look = runtime->FindObjectsOfType<TouchControlsLook>().front();
        jump = runtime->Find("ButtonJump")->GetComponent<BaseButton>();
        picture = runtime->Find("Picture")->GetComponent<engine::Image>();
    }
    void Wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    void Tap(int finger) {
        const engine::Vec2 at = CentreOf(*jump->gameObject());
        Frame([&] { engine::Input::TouchDown(finger, at); });
        Frame([&] { engine::Input::TouchUp(finger, at); });
    }
    void Key(engine::Key key) {
        Frame([&] { engine::Input::PressKey(key); });
        Frame([&] { engine::Input::ReleaseKey(key); });
    }

    TouchControlsLook* look = nullptr;
    BaseButton* jump = nullptr;
    engine::Image* picture = nullptr;
};

TEST_F(TouchControlsLookTest, KeysFadeThePadsAndTheNextTouchOrClickBringsThemBack) {
    EXPECT_FLOAT_EQ(picture->DrawColor().a, 0.6f) << "shown at start";
    Key(engine::Key::Right);
    Wait(0.1);
    EXPECT_GT(look->alpha(), 0.2f) << "fading, not snapping";
    EXPECT_LT(look->alpha(), 1.f);
    Wait(0.25);
    EXPECT_FLOAT_EQ(look->alpha(), 0.2f);
    EXPECT_NEAR(picture->DrawColor().a, 0.6f * 0.2f, 1e-5f);

    // More keys keep them faint; a gamepad's buttons arrive as the same keys.
    Key(engine::Key::Jump);
    Wait(0.5);
    EXPECT_FLOAT_EQ(look->alpha(), 0.2f);

    // The mouse is finger -1; a finger is any other id. Either brings the pads back, and the press
    // itself still counts.
    for (int finger : {-1, 0}) {
        SCOPED_TRACE(finger);
        Key(engine::Key::Left);
        Wait(0.5);
        ASSERT_FLOAT_EQ(look->alpha(), 0.2f);
        Tap(finger);
        EXPECT_TRUE(jump->GetKeyDown());
        EXPECT_TRUE(jump->GetKeyUp());
        Wait(0.5);
        EXPECT_FLOAT_EQ(look->alpha(), 1.f);
        EXPECT_FLOAT_EQ(picture->DrawColor().a, 0.6f);
    }
}

// The fade rides on top of the button's own look: a press dims the pad from its authored alpha and
// a release restores it, faded or not.
TEST_F(TouchControlsLookTest, APressedPadKeepsItsOwnDimmingUnderTheFade) {
    Key(engine::Key::Right);
    Wait(0.5);
    const engine::Vec2 at = CentreOf(*jump->gameObject());
    Frame([&] { engine::Input::TouchDown(0, at); });
    EXPECT_NEAR(picture->color.a, 0.6f * jump->disableAlphaRatio, 1e-5f);
    Frame([&] { engine::Input::PressKey(engine::Key::Fire); });  // a key while the finger is down
    Wait(0.5);
    EXPECT_NEAR(picture->DrawColor().a, 0.6f * jump->disableAlphaRatio * 0.2f, 1e-5f);
    Frame([&] { engine::Input::TouchUp(0, at); });
    EXPECT_FLOAT_EQ(picture->color.a, 0.6f) << "the authored colour is back";
    EXPECT_NEAR(picture->DrawColor().a, 0.6f * 0.2f, 1e-5f);
}
}  // namespace
