/*
 * Edits the text of one focused field at a time and draws its box and caret. The static entry
 * points act on the shared gFocused and do nothing when no field has the focus. Typed text passes
 * through Append, which filters and limits it, and Sync then copies it to the text component and
 * switches the placeholder.
 */
#include "engine/ui/InputField.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/BitmapFont.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {
Weak<InputField> gFocused;

int CharacterCount(std::string_view utf8) {
    int n = 0;
    for (size_t pos = 0; pos < utf8.size(); ++n) BitmapFont::NextCodePoint(utf8, pos);
    return n;
}
}  // namespace

InputField* InputField::Focused() { return gFocused.Get(); }

void InputField::TypeText(std::string_view utf8) {
    if (InputField* f = Focused()) {
        f->Append(utf8);
        f->Sync();
    }
}

void InputField::Backspace() {
    InputField* f = Focused();
    if (!f || f->text.empty()) return;
    // Steps back over continuation bytes to the character's first byte: for a two-byte letter such
    // as C3 A9, cut moves from A9 to C3 and both go.
    size_t cut = f->text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(f->text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    f->text.erase(cut);
    f->Sync();
    f->onValueChanged.Invoke(f->text);
}

void InputField::Submit() {
    InputField* f = Focused();
    if (!f) return;
    // The focus is dropped before the listeners run, so they see no focused field and may focus
    // another one without it being cleared afterwards.
    gFocused.Reset();
    f->onEndEdit.Invoke(f->text);
}

void InputField::ClearFocus() {
    if (InputField* f = Focused()) {
        gFocused.Reset();
        f->onEndEdit.Invoke(f->text);
    }
}

void InputField::Focus() {
    if (!interactable || !isActiveAndEnabled() || isFocused()) return;
    // The previous field ends its edit, and its onEndEdit runs, before this one takes the focus.
    ClearFocus();
    gFocused = this;
}

void InputField::SetText(std::string_view utf8) {
    text.clear();
    Append(utf8);
    Sync();
}

void InputField::Append(std::string_view utf8) {
    if (!interactable) return;
    int count = CharacterCount(text);
    const size_t before = text.size();
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        const char32_t cp = BitmapFont::NextCodePoint(utf8, pos);
        // Control characters, line breaks among them, are skipped before the limit is checked and
        // so do not use it up.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        // A decoded question mark whose source byte is not one stands for bytes that could not be
        // read; a plain one is stored, so the text stays valid UTF-8.
        if (cp == U'?' && utf8[start] != '?') text += '?';  // a broken byte sequence
        else text.append(utf8.substr(start, pos - start));
        ++count;
    }
    // One call covers the whole piece of text, however many characters it added, and none is made
    // if all were dropped.
    if (text.size() != before) onValueChanged.Invoke(text);
}

void InputField::Sync() {
    if (!textComponent) {
        // The first text below the field that is not its placeholder shows what is typed.
        for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) {
            if (t != placeholder.Get()) {
                textComponent = t;
                break;
            }
        }
    }
    if (Text* t = textComponent.Get()) {
        t->text = text;
        // What a player types must be shown as it is, not looked up as a translation key.
        t->translate = false;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Awake() { Sync(); }

// Repeated each frame so that code writing straight to the public text field is also shown.
void InputField::LateUpdate() { Sync(); }

void InputField::OnDisable() {
    if (isFocused()) ClearFocus();
}

void InputField::OnPointerClick(const PointerEventData&) { Focus(); }

void InputField::DrawGraphic(Renderer& renderer, const ScreenRect& rect) {
    if (color.a > 0) renderer.FillRect(rect, DrawColor());
    if (!isFocused() || !Runtime::HasCurrent()) return;
    // The caret blinks about twice a second, also while the game is paused.
    if (std::fmod(Runtime::Current().unscaledTime(), 1.0) >= 0.5) return;
    Text* t = textComponent.Get();
    ScreenRect area = rect;
    // Without a text component the caret is sized from the field: in a height of 50 it is 30 tall
    // and starts 10 above the bottom.
    float height = rect.h * 0.6f;
    Vec2 at{rect.x + 4, rect.y + (rect.h - height) / 2};
    if (t && t->gameObject()) {
        area = RectTransform::SpaceOf(*t->gameObject()).ScreenRectOf();
        height = static_cast<float>(t->fontSize);
        at = t->text.empty() ? Vec2{area.x + 2, area.y + (area.h - height) / 2} : t->EndPosition(area);
    }
    renderer.FillRect({at.x + 1, at.y, std::max(2.0f, height / 10), height}, caretColor);
}

}  // namespace engine
