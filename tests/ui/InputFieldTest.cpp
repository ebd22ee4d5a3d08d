/*
 * Exercises a text field with simulated taps and typed text. A tap gives the field the focus, and
 * the static typing calls then act on whichever field holds it. Finished edits are collected in a
 * list, so a test can check how often an edit ended and with what text.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/RenderFixture.hpp"

using namespace engine;

namespace {
class InputFieldTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* canvas = runtime.CreateObject("MainCanvas");
        canvas->AddComponent<Canvas>();
        GameObject* o = runtime.CreateObject("Name", canvas);
        o->AddComponent<RectTransform>()->sizeDelta = {400, 60};
        field = o->AddComponent<InputField>();
        field->characterLimit = 5;
        // The label is not handed to the field, yet textComponent is set later on: the field finds
        // it by itself.
        GameObject* label = runtime.CreateObject("Text", o);
        label->AddComponent<Text>();
        GameObject* hint = runtime.CreateObject("Placeholder", o);
        field->placeholder = hint->AddComponent<Text>();
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        runtime.Step();
    }
    void Tap(Vec2 at) {
        // Press and release fall into one frame, and that still counts as a full click.
        Frame([at] {
            Input::TouchDown(0, at);
            Input::TouchUp(0, at);
        });
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
    EventSystem eventSystem{runtime};
};

TEST_F(InputFieldTest, ClickFocusesAndTypingFillsUpToTheLimit) {
    InputField::TypeText("ignored");  // nothing focused yet
    EXPECT_EQ(field->text, "");
    Tap({640, 360});
    ASSERT_TRUE(field->isFocused());
    InputField::TypeText("h\u00e9\tl");  // the tab is dropped; é is one character
    // Three characters are in by now, so under the limit of 5 only "lo" still fits.
    InputField::TypeText("lo world");
    EXPECT_EQ(field->text, "h\u00e9llo");
    ASSERT_NE(field->textComponent.Get(), nullptr);
    EXPECT_EQ(field->textComponent->text, "h\u00e9llo");
    EXPECT_FALSE(field->placeholder->enabled());
    InputField::Backspace();
    InputField::Backspace();
    InputField::Backspace();
    InputField::Backspace();
    EXPECT_EQ(field->text, "h");  // é went as a whole
    InputField::Submit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"h"}));
}

TEST_F(InputFieldTest, PressElsewhereEndsTheFocusAndDisabledFieldsIgnoreClicks) {
    Tap({640, 360});
    ASSERT_TRUE(field->isFocused());
    Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    // Losing the focus to a press elsewhere reports the edit once, as Submit does, even though
    // nothing was typed.
    EXPECT_EQ(ended.size(), 1u);
    field->interactable = false;
    Tap({640, 360});
    EXPECT_FALSE(field->isFocused());
    field->interactable = true;
    Tap({640, 360});
    // Deactivating the object gives up the focus at once, with no frame in between.
    field->gameObject()->SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
}
}  // namespace
