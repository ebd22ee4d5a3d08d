/*
 * Draws the focus mark as three nested frames that touch each other, all moved in and out by one
 * sine wave.
 */
#include "engine/ui/FocusMark.hpp"

#include <cmath>

namespace engine {

void FocusMark::Frame(Renderer& renderer, const ScreenRect& o, float t, Color color) {
    renderer.FillRect({o.x, o.y, o.w, t}, color);
    renderer.FillRect({o.x, o.y + o.h - t, o.w, t}, color);
    // The sides leave out the corners, which the translucent rim would otherwise paint twice and
    // darken.
    renderer.FillRect({o.x, o.y + t, t, o.h - 2 * t}, color);
    renderer.FillRect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, color);
}

void FocusMark::Draw(Renderer& renderer, const ScreenRect& control, double seconds) {
    constexpr double TAU = 6.283185307179586;
    const float breath = static_cast<float>(0.5 + 0.5 * std::sin(seconds * TAU / BREATH_SECONDS));
    // The gap swings between 6 and 8. At second 0 breath is 0.5 and the gap 7, so the outer rim
    // starts 14 pixels out.
    const float gap = GAP + 2 * breath;
    const auto grow = [&control](float by) {
        return ScreenRect{control.x - by, control.y - by, control.w + 2 * by, control.h + 2 * by};
    };
    Frame(renderer, grow(gap + THICKNESS + RIM), RIM, RIM_COLOR);
    Color bright = FRAME;
    bright.g += (1 - bright.g) * 0.6f * breath;
    bright.b += (1 - bright.b) * 0.6f * breath;
    Frame(renderer, grow(gap + THICKNESS), THICKNESS, bright);
    Frame(renderer, grow(gap), RIM, RIM_COLOR);
}

}  // namespace engine
