/*
 * Turns anchors, pivot, size and local transform into rectangles on the reference screen. SpaceOf
 * climbs to the root and applies Layout once per level on the way back down, so a parent's frame
 * is ready before its child's. Nothing is cached: each query walks the ancestors again and sees
 * changes at once.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

ScreenRect UiSpace::ScreenRectOf() const {
    const Vec2 a = ToScreen({local.x, local.y});
    const Vec2 b = ToScreen({local.x + local.w, local.y + local.h});
    // A negative scale swaps the corners, so the smaller one is taken as the origin and the size
    // stays positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition.XY(); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Only x and y are written; the transform's z is kept.
    transform().localPosition.x = position.x;
    transform().localPosition.y = position.y;
}

UiSpace RectTransform::RootSpace() {
    return {{0, 0}, {1, 1}, {0, 0, Renderer::REFERENCE_WIDTH, Renderer::REFERENCE_HEIGHT}};
}

UiSpace RectTransform::Layout(const UiSpace& parent, const GameObject& element) {
    const RectTransform* rt = element.GetComponent<RectTransform>();
    const Vec2 aMin = rt ? rt->anchorMin : Vec2{0, 0};
    const Vec2 aMax = rt ? rt->anchorMax : Vec2{1, 1};
    const Vec2 piv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec2 delta = rt ? rt->sizeDelta : Vec2{0, 0};
    const Transform& t = element.transform();
    const ScreenRect& p = parent.local;
    const Vec2 lo{p.x + aMin.x * p.w, p.y + aMin.y * p.h};
    const Vec2 hi{p.x + aMax.x * p.w, p.y + aMax.y * p.h};
    // With anchors 0 and 1 in a parent 200 wide, a sizeDelta of -20 gives 180, a margin of 10 on
    // both sides when centred. With equal anchors the box is empty and sizeDelta is the whole
    // size.
    const Vec2 size{hi.x - lo.x + delta.x, hi.y - lo.y + delta.y};
    // The pivot sits at the same fraction of the anchor box as of the own rectangle.
    const Vec2 pivotAt{lo.x + (hi.x - lo.x) * piv.x + t.localPosition.x, lo.y + (hi.y - lo.y) * piv.y + t.localPosition.y};
    UiSpace out;
    // The offset is scaled by the parent only; the element's own scale acts on its rectangle and
    // its children.
    out.origin = parent.ToScreen(pivotAt);
    out.scale = {parent.scale.x * t.localScale.x, parent.scale.y * t.localScale.y};
    out.local = {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
    return out;
}

UiSpace RectTransform::SpaceOf(const GameObject& element) {
    if (element.GetComponent<Canvas>() && Canvas::IsRoot(element)) return RootSpace();
    const Transform* parent = element.transform().parent();
    // An element without a parent gets the whole screen, whatever its own RectTransform says.
    if (!parent) return RootSpace();
    return Layout(SpaceOf(parent->gameObject()), element);
}

ScreenRect RectTransform::GetScreenRect() const { return SpaceOf(*gameObject()).ScreenRectOf(); }

}  // namespace engine
