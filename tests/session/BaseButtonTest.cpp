/*
 * Feeds scripted touches to two neighbouring buttons and reads back what the game would poll.
 * Touches are given to Frame as a function, and the buttons' flags are read after that frame.
 * GetKeyDown and GetKeyUp stay set until they are read and are cleared by reading, while
 * GetKeyPress follows whether a finger is on the button. The last test checks on its own how a
 * touch offset maps to a direction.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/session/MoveControl.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/SoundManager.hpp"
#include "support/UiFixture.hpp"

using engine::Input;

namespace {
// Two buttons side by side on a canvas: left at x 0..200, right at x 200..400, y 0..200.
constexpr const char* TWO_BUTTONS = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Left", "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]}},
     {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}, {"type": "Button"}, {"type": "BaseButton"}],
   "children": [{"name": "Icon", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.5]}}]}]},
  {"name": "Right", "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "anchoredPosition": [200, 0], "sizeDelta": [200, 200]}},
     {"type": "Image", "fields": {"color": [0, 0, 1, 1]}}, {"type": "Button"}, {"type": "BaseButton"}]}]})";

// Left covers x 0 to 200 and Right x 200 to 400, so a touch at x 100 hits the first and one at x
// 300 the second.
class BaseButtonTest : public UiFixture {
protected:
    void SetUp() override {
        SoundManager::InitSound();
        engine::PrefabLoader::Instantiate("Prefabs/GameMusic");
        Build(TWO_BUTTONS);
        left = engine::GameObject::Find("Left")->GetComponent<BaseButton>();
        right = engine::GameObject::Find("Right")->GetComponent<BaseButton>();
        // One frame passes after building, so no test touches a button in the frame it was made.
        Frame();
    }
    BaseButton* left = nullptr;
    BaseButton* right = nullptr;
};
}  // namespace

TEST_F(BaseButtonTest, PressAndReleaseWithinOneFrameReadsBoth) {
    Frame([] {
        Input::TouchDown(0, {100, 100});
        Input::TouchUp(0, {100, 100});
    });
    EXPECT_TRUE(left->GetKeyDown());
    EXPECT_FALSE(left->GetKeyDown()) << "a press is read once";
    EXPECT_TRUE(left->GetKeyUp());
    // The finger is already up by the end of the frame, yet both edges were kept; a quick tap is
    // not lost.
    EXPECT_FALSE(left->GetKeyPress());
    Frame();
    EXPECT_FALSE(left->GetKeyUp());
}

TEST_F(BaseButtonTest, HeldPressDimsAndUnreadFlagsStayPending) {
    Frame([] { Input::TouchDown(0, {50, 50}); });
    EXPECT_TRUE(left->GetKeyPress());
    auto* image = left->GetComponent<engine::Image>();
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5) << "the pressed look";
    auto* icon = engine::GameObject::Find("Icon")->GetComponent<engine::Image>();
    // The icon starts at alpha 0.5, and 0.5 × 0.8 gives 0.4. Setting it to 0.8 outright would make
    // it brighter when pressed.
    EXPECT_NEAR(icon->color.a, 0.4f, 1e-5) << "children dim relative to their own alpha";
    Frame();
    Frame();
    EXPECT_TRUE(left->GetKeyDown()) << "frames passing do not clear a press";
    Frame([] { Input::TouchUp(0, {50, 50}); });
    EXPECT_NEAR(image->color.a, 1.0f, 1e-5);
    EXPECT_NEAR(icon->color.a, 0.5f, 1e-5);
}

TEST_F(BaseButtonTest, SlidingAFingerMovesThePress) {
    Frame([] { Input::TouchDown(0, {100, 100}); });
    EXPECT_TRUE(left->GetKeyDown());
    // Moving from x 100 to x 300 crosses the border at 200. Leaving counts as a release and
    // entering as a new press, without the finger being lifted.
    Frame([] { Input::TouchMove(0, {300, 100}); });
    EXPECT_TRUE(left->GetKeyUp());
    EXPECT_FALSE(left->GetKeyPress());
    EXPECT_TRUE(right->GetKeyDown());
    EXPECT_TRUE(right->GetKeyPress());
}

TEST_F(BaseButtonTest, TwoFingersOnTwoButtons) {
    Frame([] {
        Input::TouchDown(0, {100, 100});
        Input::TouchDown(1, {300, 100});
    });
    EXPECT_TRUE(left->GetKeyPress());
    EXPECT_TRUE(right->GetKeyPress());
    // Each press belongs to its own finger: lifting finger 1 must not release the button under
    // finger 0.
    Frame([] { Input::TouchUp(1, {300, 100}); });
    EXPECT_TRUE(left->GetKeyPress());
    EXPECT_FALSE(right->GetKeyPress());
}

TEST_F(BaseButtonTest, DisabledButtonClicksButRaisesNothing) {
    left->SetEnable(false);
    auto* image = left->GetComponent<engine::Image>();
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5);
    // Sounds are compared with a count taken just before the tap, since the list covers everything
    // played so far.
    const size_t before = engine::AudioSystem::Played().size();
    Frame([] {
        Input::TouchDown(0, {100, 100});
        Input::TouchUp(0, {100, 100});
    });
    EXPECT_GT(engine::AudioSystem::Played().size(), before) << "the click still sounds";
    EXPECT_FALSE(left->GetKeyDown());
    EXPECT_FALSE(left->GetKeyUp());
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5) << "keeps the disabled alpha";
    left->SetEnable(true);
    EXPECT_NEAR(image->color.a, 1.0f, 1e-5);
    left->SetSelect(false);
    EXPECT_NEAR(image->color.a, 0.48f, 1e-5);
    // Enabling and selecting change only the alpha here; the red authored in the prefab text stays
    // at 1.
    EXPECT_FLOAT_EQ(image->color.r, 1) << "the authored colour is kept";
}

TEST(MoveControl, DirectionOfATouch) {
    using D = MoveControl::MoveDirect;
    struct Case {
        float dx, dy;
        D direct;
    };
    // The larger offset decides the axis: a positive dx is LEFT and a negative one RIGHT, so (2,
    // 1) gives LEFT and (-2, 1) RIGHT. Otherwise dy decides, with UP only above zero. Equal
    // offsets go to the vertical axis, so (1, 1) is UP, and (0, 0) ends as DOWN.
    for (Case c : {Case{2, 1, D::LEFT}, Case{1, 2, D::UP}, Case{2, -1, D::LEFT}, Case{1, -2, D::DOWN},
                   Case{-1, 2, D::UP}, Case{-2, 1, D::RIGHT}, Case{-1, -2, D::DOWN}, Case{-2, -1, D::RIGHT},
                   Case{-1, -1, D::DOWN}, Case{0, 0, D::DOWN}, Case{1, 1, D::UP}}) {
        EXPECT_EQ(MoveControl::DirectOf(c.dx, c.dy), c.direct) << c.dx << "," << c.dy;
    }
}
