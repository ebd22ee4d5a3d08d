#pragma once
#include "engine/render/WorldDrawable.hpp"

// Draws the Text on its object in the world, centred on the object, so that level objects can
// carry labels (a checkpoint's distance, the flag's bonus). The Text's fontSize stays in screen
// pixels: at the game's camera, 40 puts one font texel on one art pixel.
class WorldText : public engine::WorldDrawable {
public:
    WorldText() { SkipFrameSteps(); }
    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;
};
