#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

// Something an interface element draws in its rectangle: an image, a text, a text field's caret.
// `color` is the authored colour (the game changes it, for instance the alpha of a pressed
// button); `tint` is a button's transition colour, multiplied in when drawing and never stored.
class Graphic : public Behaviour, public AlphaTarget {
public:
    Color color;
    bool raycastTarget = true;  // takes pointer events (and hides what is below from them)
    Color tint;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    virtual void DrawGraphic(Renderer& renderer, const ScreenRect& rect) = 0;
    // The part of its rectangle the graphic covers (a text only its lines).
    virtual ScreenRect ShownRect(const ScreenRect& rect) const { return rect; }
};

}  // namespace engine
