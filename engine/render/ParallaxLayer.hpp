#pragma once
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

// A background picture repeated side by side across the view, scrolled with a fraction of the
// camera's x: `factor` 0 keeps it fixed in the world, 1 moves it with the camera (far away).
// Its object's position places one copy (at factor's offset) and sets the height. A layer with a
// `drift` also slides by itself on the game clock (drifting clouds under a still camera).
class ParallaxLayer : public WorldDrawable {
public:
    std::string sprite;
    float factor = 0.5f;
    float drift = 0;  // world units a second, positive to the right
    Color color;

    // The x of the copy nearest the object's position, for a camera at `cameraX`, `seconds` into
    // the game's clock.
    float OffsetX(float cameraX, double seconds = 0) const;
    void Draw(Renderer& renderer, const Camera& camera) override;
};

}  // namespace engine
