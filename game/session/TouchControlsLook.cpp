#include "game/session/TouchControlsLook.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Graphic.hpp"

void TouchControlsLook::Start() {
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) graphics_.emplace_back(g);
    shown_ = engine::Input::lastInputWasTouch();
    Apply(shown_ ? 1 : fadedAlpha);
}

void TouchControlsLook::Update() {
    const bool touch = engine::Input::lastInputWasTouch();
    if (touch == shown_) return;
    shown_ = touch;
    fade_.Kill();
    // Unscaled, so the controls answer the player's hands also while the game is paused.
    fade_ = engine::Tween::Value(alpha_, shown_ ? 1 : fadedAlpha, fadeSeconds, [this](float a) { Apply(a); },
                                 gameObject())
                .SetUnscaled();
}

void TouchControlsLook::OnDestroy() { fade_.Kill(); }

void TouchControlsLook::Apply(float alpha) {
    alpha_ = alpha;
    for (auto& g : graphics_) {
        if (engine::Graphic* graphic = g.Get()) graphic->tint.a = alpha;
    }
}
