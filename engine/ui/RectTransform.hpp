#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class GameObject;

// The placement frame of an interface element: screen = origin + scale * local, with the
// element's rectangle given in its local space (origin at its pivot).
struct UiSpace {
    Vec2 origin;
    Vec2 scale{1, 1};
    ScreenRect local;
    Vec2 ToScreen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    ScreenRect ScreenRectOf() const;
};

// Layout of an interface element inside its parent's rectangle: the anchors (fractions of the
// parent's rectangle) give a reference box, `sizeDelta` is the size added to it, `pivot` the
// fixed point (fractions of the own rectangle) and the anchored position (the transform's local
// x, y, so that local-move tweens move elements) the pivot's offset from the anchors. The
// transform's local scale scales about the pivot. An element without a RectTransform fills its
// parent. Turning is not applied to interface elements.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // The canvas's own frame: the whole reference screen.
    static UiSpace RootSpace();
    // The frame of `element` placed in its parent's frame.
    static UiSpace Layout(const UiSpace& parent, const GameObject& element);
    // The frame of `element` under its canvas (the root space when it has no canvas above it).
    static UiSpace SpaceOf(const GameObject& element);
    // Where the element is on the reference screen.
    ScreenRect GetScreenRect() const;
};

}  // namespace engine
