#pragma once
#include <string>
#include <string_view>

#include "engine/core/Weak.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Text;

// A one-line text entry. A click focuses it (a press anywhere else ends the focus); the platform's
// text input then reaches the focused field through TypeText/Backspace/Submit. It shows `text` in
// its text component (or the placeholder when empty) and a blinking caret while focused.
// Control characters are dropped; characterLimit (0: none) counts characters, not bytes.
class InputField : public Graphic, public PointerHandler {
public:
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    Weak<Text> textComponent;  // when unset: the first text below that is not the placeholder
    Weak<Graphic> placeholder;
    Color caretColor{1, 1, 1, 1};
    // Off: the caret is drawn steady, for players who turned blinking effects off.
    static inline bool caretBlinks = true;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    InputField() { color = {0, 0, 0, 0}; }

    // The field that has the focus, or nullptr.
    static InputField* Focused();
    // Hands typed text (UTF-8, as SDL's text input gives it) to the focused field.
    static void TypeText(std::string_view utf8);
    static void Backspace();
    // Enter: ends the edit of the focused field.
    static void Submit();
    static void ClearFocus();

    bool isFocused() const { return Focused() == this; }
    void Focus();
    // Sets the text as typing would (limit and filter applied).
    void SetText(std::string_view utf8);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;
    void DrawGraphic(Renderer& renderer, const ScreenRect& rect) override;

private:
    void Append(std::string_view utf8);
    void Sync();
};

}  // namespace engine
