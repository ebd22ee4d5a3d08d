/*
 * Keeps a value within its range, shows it on the fill and handle, and changes it by pointer or
 * key step. Pointer positions and steps both end in SetValue, which clamps, shows and then
 * notifies. dragFinger_ ties a drag to the pointer that began it; Update follows that pointer
 * until it lifts or is no longer listed.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits are sorted because std::clamp needs them in order, which lets minValue be the
    // larger one. A value that is not finite becomes the lower limit.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping and rounding, so a drag within the same whole number, or past the
    // end, calls no listener.
    if (v == value_) return;
    value_ = v;
    Show();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    Show();
}

void Slider::Step(int direction) {
    if (interactable) SetValue(value_ + static_cast<float>(direction) * keyStep);
}

void Slider::Start() { Show(); }

void Slider::Show() {
    const float span = maxValue - minValue;
    // A range of zero width would divide by zero and is shown as empty.
    const float t = span != 0 ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
    if (Image* image = fill.Get()) image->fillAmount = t;
    if (RectTransform* knob = handle.Get()) {
        // The handle's anchors ride along the slider: its anchored position stays its own offset.
        knob->anchorMin.x = t;
        knob->anchorMax.x = t;
    }
}

void Slider::SetFromScreenX(float x) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const ScreenRect r = rect->GetScreenRect();
    if (r.w <= 0) return;
    // For a range of 0 to 100 on a slider at x 200, 400 wide, a pointer at 300 gives 25. Positions
    // outside it are clamped by SetValue.
    SetValue(minValue + (x - r.x) / r.w * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (!interactable) return;
    dragFinger_ = data.fingerId;
    SetFromScreenX(data.position.x);
}

void Slider::OnPointerUp(const PointerEventData& data) {
    // Another finger lifted from the slider must not end the drag.
    if (data.fingerId == dragFinger_) dragFinger_ = NO_FINGER;
}

// A drag left over from before the slider was disabled must not resume when it is enabled again.
void Slider::OnDisable() { dragFinger_ = NO_FINGER; }

// The drag follows the finger also once it has left the slider's rectangle.
void Slider::Update() {
    if (dragFinger_ == NO_FINGER) return;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId != dragFinger_) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            dragFinger_ = NO_FINGER;
        } else {
            SetFromScreenX(t.position.x);
        }
        return;
    }
    // A key's tap (FocusNavigator) has no touch: nothing to follow.
    dragFinger_ = NO_FINGER;
}

}  // namespace engine
