#pragma once
#include <functional>

#include "engine/core/Math.hpp"

namespace engine {

// Turns window positions into positions on the 1280x720 reference screen (origin bottom-left),
// which is what Input's touches hold. Whoever owns the window sets the mapping (and again when
// the window changes size); until then a 1280x720 window is assumed and only y is flipped.
class ScreenMapping {
public:
    static constexpr float REFERENCE_WIDTH = 1280;
    static constexpr float REFERENCE_HEIGHT = 720;

    // Window pixels, origin top-left, to reference pixels.
    using Map = std::function<Vec2(Vec2 windowPixel)>;

    static void Set(Map windowToReference, Vec2 windowSize);
    static void Reset();

    static Vec2 WindowToReference(Vec2 windowPixel);
    // Touch-screen positions come as fractions of the window (0..1, origin top-left).
    static Vec2 FractionToReference(Vec2 fraction);
};

}  // namespace engine
