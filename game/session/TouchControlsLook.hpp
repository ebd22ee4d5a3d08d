#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"

namespace engine {
class Graphic;
class RectTransform;
}

// Fades the on-screen controls under it to a faint outline while the player steers with keys or
// a gamepad, and brings them back at the next touch or click. The fade works on the graphics'
// tint, so the buttons' own pressed and disabled looks (their colours) stay theirs. The player's
// settings (GameSettings) scale the pads, from their corners, and their opacity, at once.
class TouchControlsLook : public engine::Behaviour {
public:
    // Alpha the controls keep while keys are in use: still visible, so a touch player finds them.
    float fadedAlpha = 0.15f;
    // Seconds a fade takes either way.
    float fadeSeconds = 0.3f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The alpha the controls are drawn with now (the player's opacity when shown).
    float alpha() const;

private:
    struct Pad {
        engine::Weak<engine::RectTransform> rect;
        engine::Vec3 scale;      // as authored
        engine::Vec2 position;
    };
    static float Opacity();
    void Apply(float alpha);
    void ApplySize(int percent);

    std::vector<engine::Weak<engine::Graphic>> graphics_;
    std::vector<Pad> pads_;
    int sizePercent_ = 100;
    int opacityPercent_ = 100;
    engine::Tween fade_;
    float alpha_ = 1;
    bool shown_ = true;
};
