#pragma once
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

// A background picture repeated side by side across the view, scrolled with a fraction of the
// camera's x: `factor` 0 keeps it fixed in the world, 1 moves it with the camera (far away).
// Its object's position places one copy (at factor's offset) and sets the height.
class ParallaxLayer : public WorldDrawable {
public:
    std::string sprite;
    float factor = 0.5f;
    Color color;

    // The x of the copy nearest the object's position, for a camera at `cameraX`.
    float OffsetX(float cameraX) const;
    void Draw(Renderer& renderer, const Camera& camera) override;
};

}  // namespace engine
