/*
 * Checks how touches become pointer events on buttons: which control receives them, in what order,
 * and when a release counts as a click. Listeners on each button append strings such as A.down to
 * one shared log. A test feeds input inside a Frame and then calls Take, which returns the log and
 * empties it, so each expectation covers only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
// Two buttons side by side on a canvas: A left of the middle, B right of it; each logs its events.
class ButtonTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        canvas = runtime.CreateObject("MainCanvas");
        canvas->AddComponent<Canvas>();
        a = MakeButton("A", {-150, 0});
        b = MakeButton("B", {150, 0});
    }
    // The button goes under whatever `canvas` points at during the call; the sorting-order test
    // relies on this and swaps the pointer for a moment. The listeners capture `this` and the
    // name, so they write to the log without needing the button.
    Button* MakeButton(const std::string& name, Vec2 at, Vec2 size = {200, 100}) {
        GameObject* o = runtime.CreateObject(name, canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        o->AddComponent<Image>();
        auto* button = o->AddComponent<Button>();
        button->onPointerDown.AddListener([this, name](const PointerEventData& d) { Note(name, "down", d); });
        button->onPointerUp.AddListener([this, name](const PointerEventData& d) { Note(name, "up", d); });
        button->onPointerEnter.AddListener([this, name](const PointerEventData& d) { Note(name, "enter", d); });
        button->onPointerExit.AddListener([this, name](const PointerEventData& d) { Note(name, "exit", d); });
        button->onClick.AddListener([this, name] { events.push_back(name + ".click"); });
        return button;
    }
    // Finger 0 is logged bare and others with their number, so finger 2 gives A.down#2 and the
    // mouse A.down#-1. Clicks bypass this method and carry no finger.
    void Note(const std::string& name, const char* what, const PointerEventData& d) {
        events.push_back(name + "." + what + (d.fingerId == 0 ? "" : "#" + std::to_string(d.fingerId)));
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // The middle of the 1280x720 screen is 640, 360. A, 200 wide and 150 left of it, spans x 390
    // to 590, and B spans 690 to 890; both span y 310 to 410, so NOWHERE misses them.
    static constexpr Vec2 ON_A{490, 360};
    static constexpr Vec2 ON_B{790, 360};
    static constexpr Vec2 NOWHERE{640, 600};
    GameObject* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    std::vector<std::string> events;
    EventSystem eventSystem{runtime};
};

using Events = std::vector<std::string>;

TEST_F(ButtonTest, PressAndReleaseWithinOneFrameClicks) {
    for (int finger : {0, -1}) {  // a touch, and the mouse
        const std::string tag = finger == 0 ? "" : "#-1";
        Frame([&] {
            Input::TouchDown(finger, ON_A);
            Input::TouchUp(finger, ON_A);
        });
        // Press and release arrive in the same frame, yet none of the steps may be lost: the click
        // comes after the up and before the exit. The empty frame that follows shows that nothing
        // is repeated.
        EXPECT_EQ(Take(), (Events{"A.enter" + tag, "A.down" + tag, "A.up" + tag, "A.click", "A.exit" + tag}));
        Frame();
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(ButtonTest, HeldPressTintsAndReleaseOverTheButtonClicks) {
    Frame([] { Input::TouchDown(0, ON_A); });
    EXPECT_EQ(Take(), (Events{"A.enter", "A.down"}));
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(a->GetComponent<Image>()->tint, a->pressedColor);
    Frame([] { Input::TouchMove(0, {ON_A.x + 20, ON_A.y}); });  // moving within the button changes nothing
    EXPECT_TRUE(Take().empty());
    Frame([] { Input::TouchUp(0, ON_A); });
    EXPECT_EQ(Take(), (Events{"A.up", "A.click", "A.exit"}));
    EXPECT_EQ(a->GetComponent<Image>()->tint, a->normalColor);
}

TEST_F(ButtonTest, SlidingOntoAnotherButtonExitsTheFirstAndEntersTheSecond) {
    Frame([] { Input::TouchDown(0, ON_A); });
    Take();
    Frame([] { Input::TouchMove(0, ON_B); });
    // B gets an enter but no down, since sliding onto a button does not press it. A stops looking
    // pressed although the finger is still on the screen.
    EXPECT_EQ(Take(), (Events{"A.exit", "B.enter"}));
    EXPECT_FALSE(a->IsPressed());
    Frame([] { Input::TouchUp(0, ON_B); });
    // The release goes to the button pressed; no click, since the finger left it.
    EXPECT_EQ(Take(), (Events{"A.up", "B.exit"}));
}

TEST_F(ButtonTest, NonInteractableButtonGetsPointerEventsButNoClick) {
    b->interactable = false;
    Frame([] {
        Input::TouchDown(0, ON_B);
        Input::TouchUp(0, ON_B);
    });
    EXPECT_EQ(Take(), (Events{"B.enter", "B.down", "B.up", "B.exit"}));
    // The press and release leave the disabled tint in place, not the normal one.
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->disabledColor);
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsAtOnce) {
    Frame([] {
        Input::TouchDown(1, ON_A);
        Input::TouchDown(2, ON_B);
    });
    EXPECT_EQ(Take(), (Events{"A.enter#1", "A.down#1", "B.enter#2", "B.down#2"}));
    EXPECT_TRUE(a->IsPressed());
    EXPECT_TRUE(b->IsPressed());
    // Each finger keeps its own press: lifting finger 1 clicks A and leaves B held by finger 2.
    Frame([] { Input::TouchUp(1, ON_A); });
    EXPECT_EQ(Take(), (Events{"A.up#1", "A.click", "A.exit#1"}));
    EXPECT_TRUE(b->IsPressed());
    Frame([] { Input::TouchUp(2, ON_B); });
    EXPECT_EQ(Take(), (Events{"B.up#2", "B.click", "B.exit#2"}));
}

TEST_F(ButtonTest, TopMostControlWinsAndSiblingOrderDecides) {
    Button* c = MakeButton("C", {-150, 0});  // over A, made later
    auto tap = [this] {
        Frame([] {
            Input::TouchDown(0, ON_A);
            Input::TouchUp(0, ON_A);
        });
        return Take();
    };
    EXPECT_EQ(tap(), (Events{"C.enter", "C.down", "C.up", "C.click", "C.exit"}));
    c->transform().SetSiblingIndex(0);  // now drawn first, under A
    // A full tap logs enter, down, up, click, exit, so index 3 is the click. at() throws if the
    // log is shorter, which fails the test instead of reading past the end.
    EXPECT_EQ(tap().at(3), "A.click");
    // A text over A does not take pointers; an image without handlers does, and hides A.
    GameObject* label = runtime.CreateObject("Label", canvas);
    label->AddComponent<RectTransform>()->SetAnchoredPosition({-150, 0});
    label->AddComponent<Text>()->text = "A";
    EXPECT_EQ(tap().at(3), "A.click");
    GameObject* cover = runtime.CreateObject("Cover", canvas);
    cover->AddComponent<Image>();  // no RectTransform: fills the canvas
    EXPECT_TRUE(tap().empty());
    // With raycastTarget off the cover is still there but no longer catches the pointer, so the
    // tap reaches A again.
    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(tap().at(3), "A.click");
    EXPECT_TRUE([&] {
        Frame([] { Input::TouchDown(0, NOWHERE); Input::TouchUp(0, NOWHERE); });
        return Take().empty();
    }());
}

TEST_F(ButtonTest, CanvasSortingOrderDecidesBetweenCanvases) {
    GameObject* main = canvas;
    // Order -1 puts the new canvas under the main one, 1 above it. The overlay of the first round
    // stays for the second, where the click must go to D1.
    for (int order : {-1, 1}) {
        canvas = runtime.CreateObject("Overlay");
        canvas->AddComponent<Canvas>()->sortingOrder = order;
        MakeButton("D" + std::to_string(order), {-150, 0});
        canvas = main;
        Frame([] {
            Input::TouchDown(0, ON_A);
            Input::TouchUp(0, ON_A);
        });
        const auto got = Take();
        // Stops the test here if events are missing, because got[3] below is not bounds-checked.
        ASSERT_EQ(got.size(), 5u);
        EXPECT_EQ(got[3], order < 0 ? "A.click" : "D1.click");  // the canvas drawn last is hit first
    }
}

TEST_F(ButtonTest, HandlersMayDestroyTheButtonAndInactiveButtonsAreSkipped) {
    a->onClick.AddListener([this] { runtime.Destroy(a->gameObject()); });
    Frame([] {
        Input::TouchDown(0, ON_A);
        Input::TouchUp(0, ON_A);
    });
    // The log ends at the click: once the handler has destroyed the button, no exit follows. From
    // here on the test no longer touches `a`.
    EXPECT_EQ(Take(), (Events{"A.enter", "A.down", "A.up", "A.click"}));
    Frame([] { Input::TouchDown(0, ON_A); });
    EXPECT_TRUE(Take().empty());  // destroyed
    // Lifts the finger left down by the previous step, so that the tap on B begins as a new touch.
    Frame([] { Input::TouchUp(0, ON_A); });
    b->gameObject()->SetActive(false);
    Frame([] {
        Input::TouchDown(0, ON_B);
        Input::TouchUp(0, ON_B);
    });
    EXPECT_TRUE(Take().empty());
}

TEST_F(ButtonTest, AVanishedFingerIsReleasedWithoutClick) {
    Frame([] { Input::TouchDown(3, ON_A); });
    Take();
    // Drops the finger without feeding a TouchUp. The next frame must still release A, with an up
    // and an exit but no click.
    Input::Reset();
    Frame();
    EXPECT_EQ(Take(), (Events{"A.up#3", "A.exit#3"}));
}
}  // namespace
