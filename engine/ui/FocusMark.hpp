#pragma once
#include "engine/render/Renderer.hpp"

namespace engine {

// The look of the keys' focus: a bright frame with a dark rim around the focused control, a few
// pixels outside it and gently breathing, so it reads on light and dark pictures alike.
class FocusMark {
public:
    static constexpr float GAP = 6;        // pixels between the control and the frame
    static constexpr float THICKNESS = 5;  // the bright frame
    static constexpr float RIM = 2;        // the dark rim on both sides of it
    static constexpr Color FRAME{1.0f, 0.86f, 0.18f, 1};
    static constexpr Color RIM_COLOR{0.1f, 0.06f, 0.16f, 0.85f};
    static constexpr double BREATH_SECONDS = 1.2;

    // Draws the mark around `control` (reference pixels) at `seconds` of unscaled time.
    static void Draw(Renderer& renderer, const ScreenRect& control, double seconds);

private:
    static void Frame(Renderer& renderer, const ScreenRect& outer, float thickness, Color color);
};

}  // namespace engine
