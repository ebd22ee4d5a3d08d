/*
 * Combines a fade level, which follows the last input device, with the player's opacity setting,
 * and scales the pads by the size setting. Start records the graphics and the authored layout;
 * Update then polls for changes and acts only on a difference.
 */
#include "game/session/TouchControlsLook.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/data/GameSettings.hpp"

float TouchControlsLook::Opacity() { return static_cast<float>(GameSettings::TouchOpacity()) / 100; }

float TouchControlsLook::alpha() const { return alpha_ * Opacity(); }

void TouchControlsLook::Start() {
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) graphics_.emplace_back(g);
    // Only direct children become pads. Their authored scale and position are kept because
    // ApplySize multiplies from these, so going from 150 to 100 percent restores the layout
    // exactly.
    for (engine::Transform* child : transform().children()) {
        if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>()) {
            pads_.push_back({rect, child->localScale, rect->anchoredPosition()});
        }
    }
    shown_ = engine::Input::lastInputWasTouch();
    opacityPercent_ = GameSettings::TouchOpacity();
    ApplySize(GameSettings::TouchSize());
    Apply(shown_ ? 1 : fadedAlpha);
}

void TouchControlsLook::Update() {
    // Both settings are checked before the early return below, so they take effect even when the
    // input device stays the same.
    if (const int size = GameSettings::TouchSize(); size != sizePercent_) ApplySize(size);
    if (const int opacity = GameSettings::TouchOpacity(); opacity != opacityPercent_) {
        opacityPercent_ = opacity;
        Apply(alpha_);
    }
    const bool touch = engine::Input::lastInputWasTouch();
    if (touch == shown_) return;
    shown_ = touch;
    // The old fade must stop, or two would write the alpha. The new one starts from alpha_, so
    // reversing halfway does not jump.
    fade_.Kill();
    // Unscaled, so the controls answer the player's hands also while the game is paused.
    fade_ = engine::Tween::Value(alpha_, shown_ ? 1 : fadedAlpha, fadeSeconds, [this](float a) { Apply(a); },
                                 gameObject())
                .SetUnscaled();
}

void TouchControlsLook::OnDestroy() { fade_.Kill(); }

void TouchControlsLook::Apply(float alpha) {
    // alpha_ stores the fade without the opacity: a fade level of 0.15 at 50 percent opacity draws
    // 0.075.
    alpha_ = alpha;
    const float drawn = alpha * Opacity();
    for (auto& g : graphics_) {
        if (engine::Graphic* graphic = g.Get()) graphic->tint.a = drawn;
    }
}

// Each pad and its picture grow, and move away from the screen corner they are anchored to, so
// the pads keep their gaps.
void TouchControlsLook::ApplySize(int percent) {
    sizePercent_ = percent;
    const float k = static_cast<float>(percent) / 100;
    for (Pad& pad : pads_) {
        if (engine::RectTransform* rect = pad.rect.Get()) {
            rect->transform().localScale = {pad.scale.x * k, pad.scale.y * k, pad.scale.z};
            rect->SetAnchoredPosition({pad.position.x * k, pad.position.y * k});
        }
    }
}
