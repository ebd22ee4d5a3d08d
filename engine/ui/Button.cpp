/*
 * Keeps two lists of fingers, those that went down on the button and those over it, and derives
 * the pressed look from their overlap. Each down, up, enter or exit first updates its list, then
 * the tint, and calls the listeners last, so they see the new state.
 */
#include "engine/ui/Button.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {
namespace {
void AddFinger(std::vector<int>& list, int finger) {
    if (std::find(list.begin(), list.end(), finger) == list.end()) list.push_back(finger);
}
void RemoveFinger(std::vector<int>& list, int finger) { std::erase(list, finger); }
}  // namespace

void Button::Awake() { ApplyTint(); }

// Repeats the tint so that direct writes to `interactable` or the colours show up.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    // EventSystem sends nothing to a disabled behaviour, so fingers left here would miss their up
    // or exit and keep the button pressed.
    pressing_.clear();
    over_.clear();
    ApplyTint();
}

// A finger dragged off stays in `pressing_` but leaves `over_`; dragging it back presses again
// without a new down.
bool Button::IsPressed() const {
    return std::any_of(pressing_.begin(), pressing_.end(),
                       [this](int f) { return std::find(over_.begin(), over_.end(), f) != over_.end(); });
}

void Button::ApplyTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // also when the graphic was added after the button
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->tint = !interactable ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData& data) {
    AddFinger(pressing_, data.fingerId);
    ApplyTint();
    onPointerDown.Invoke(data);
}

void Button::OnPointerUp(const PointerEventData& data) {
    RemoveFinger(pressing_, data.fingerId);
    ApplyTint();
    onPointerUp.Invoke(data);
}

void Button::OnPointerEnter(const PointerEventData& data) {
    AddFinger(over_, data.fingerId);
    ApplyTint();
    onPointerEnter.Invoke(data);
}

void Button::OnPointerExit(const PointerEventData& data) {
    RemoveFinger(over_, data.fingerId);
    ApplyTint();
    onPointerExit.Invoke(data);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

}  // namespace engine
