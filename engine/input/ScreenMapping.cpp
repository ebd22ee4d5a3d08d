/*
 * Converts window positions to the reference screen through one replaceable function kept in
 * static state. Fractions are first scaled by the window size stored beside that function, so Set
 * replaces the two together.
 */
#include "engine/input/ScreenMapping.hpp"

namespace engine {
namespace {
Vec2 FlipY(Vec2 p) { return {p.x, ScreenMapping::REFERENCE_HEIGHT - p.y}; }

struct Mapping {
    ScreenMapping::Map map = FlipY;
    Vec2 windowSize{ScreenMapping::REFERENCE_WIDTH, ScreenMapping::REFERENCE_HEIGHT};
};

Mapping& Current() {
    static Mapping mapping;
    return mapping;
}
}  // namespace

void ScreenMapping::Set(Map windowToReference, Vec2 windowSize) {
    // An empty function is swapped for the flip, since calling an empty std::function throws.
    Current() = Mapping{windowToReference ? std::move(windowToReference) : Map(FlipY), windowSize};
}

void ScreenMapping::Reset() { Current() = Mapping{}; }

Vec2 ScreenMapping::WindowToReference(Vec2 windowPixel) { return Current().map(windowPixel); }

Vec2 ScreenMapping::FractionToReference(Vec2 fraction) {
    const Mapping& m = Current();
    // With the default mapping the fraction (0.5, 0.25) becomes the pixel (640, 180), and the flip
    // makes it (640, 540).
    return m.map({fraction.x * m.windowSize.x, fraction.y * m.windowSize.y});
}

}  // namespace engine
