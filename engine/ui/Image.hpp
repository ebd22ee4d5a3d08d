#pragma once
#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

struct SpriteFrame;

// An interface picture stretched over its rectangle. Without a sprite it is a plain colour box;
// a picture the atlas gives nine-slice borders keeps its corners and stretches its edges. Filled,
// it shows only `fillAmount` (0..1) of itself: from the left or right (horizontal, origin 0 or 1),
// from the bottom or top (vertical, origin 0 or 1) or as a turn (radial 360 from the bottom,
// right, top or left: origin 0..3, clockwise or not).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Nine-slice borders are drawn at the world's scale: 64 screen pixels a unit (16-texel art at 4x).
    static constexpr float SCREEN_PIXELS_PER_UNIT = 64;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    const SpriteFrame* frame() const;

    void DrawGraphic(Renderer& renderer, const ScreenRect& rect) override;

private:
    void DrawSliced(Renderer& renderer, const SpriteFrame& f, const ScreenRect& rect, Color c) const;
    std::string sprite_;
    mutable const SpriteFrame* frame_ = nullptr;
    mutable int frameGeneration_ = -1;
};

}  // namespace engine
