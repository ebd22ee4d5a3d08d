#pragma once
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

struct SpriteFrame;

// Shows one picture of the sprite atlas at its object's transform: pivot at the object's position,
// size from the picture's texels and the atlas's pixels per unit, scaled and turned with the
// object. A negative scale flips like flipX/flipY. A missing picture shows a magenta box.
class SpriteRenderer : public WorldDrawable, public AlphaTarget {
public:
    SpriteRenderer() { SkipFrameSteps(); }  // only drawn: a level has hundreds

    Color color;
    bool flipX = false;
    bool flipY = false;
    // Scales the picture alone, about the bottom middle of the box it covers, so the object's
    // transform and colliders stay as they are (a squash and stretch that keeps the feet down).
    Vec2 drawScale{1, 1};

    const std::string& sprite() const { return sprite_; }
    // Names the picture; an empty name shows nothing.
    void SetSprite(std::string name);
    // Shows an atlas frame directly (the animator does, to skip the name lookup).
    void SetFrame(const SpriteFrame* frame);
    const SpriteFrame* frame() const;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // The world-space box the picture covers (unturned), for tests and culling.
    Bounds WorldBounds() const;
    void Draw(Renderer& renderer, const Camera& camera) override;

private:
    std::string sprite_;
    mutable const SpriteFrame* frame_ = nullptr;
    mutable int frameGeneration_ = -1;
};

}  // namespace engine
