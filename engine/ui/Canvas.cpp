/*
 * Keeps a registry of all living canvases and walks the object trees below the root ones, either
 * to draw them or to find what lies under a point. Both walks compute each child's space from its
 * parent's with the same layout call and skip inactive or dead objects. They run in opposite
 * orders, so the object drawn last is the first one tested for a hit.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/FocusMark.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {
// A function-local static is built on first use, so a canvas constructed during static
// initialisation still finds the list ready.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}
unsigned long long gNextIndex = 0;

struct DrawPass {
    Renderer& renderer;
    const GameObject* marked;  // the control under the focus mark, or nullptr
    double seconds;            // unscaled time, for the mark's breathing
};

// The rectangle holding an element and everything shown below it (a button and its caption).
ScreenRect Bounds(const GameObject& object, const UiSpace& space) {
    ScreenRect r = space.ScreenRectOf();
    if (const auto* g = object.GetComponent<Graphic>(); g && g->enabled()) r = g->ShownRect(r);
    for (Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeSelf() || !o.IsAlive()) continue;
        // The recursion comes before the size check: a child with no area of its own still counts
        // once something below it has widened its bounds.
        const ScreenRect c = Bounds(o, RectTransform::Layout(space, o));
        if (c.w <= 0 || c.h <= 0) continue;
        // The far edges are taken before `r.x` and `r.y` move, as the width is relative to the old
        // origin. With r from 10 to 30 and c from 5 to 45, x1 is 45, the new x is 5 and the width
        // 40.
        const float x1 = std::max(r.x + r.w, c.x + c.w), y1 = std::max(r.y + r.h, c.y + c.h);
        r.x = std::min(r.x, c.x);
        r.y = std::min(r.y, c.y);
        r.w = x1 - r.x;
        r.h = y1 - r.y;
    }
    return r;
}

void DrawNode(const DrawPass& pass, const GameObject& object, const UiSpace& space) {
    Renderer& renderer = pass.renderer;
    const ScreenRect rect = space.ScreenRectOf();
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsAlive() && g->enabled()) g->DrawGraphic(renderer, rect);
    }
    for (Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeSelf() || !o.IsAlive()) continue;
        DrawNode(pass, o, RectTransform::Layout(space, o));
    }
    // Runs after the children, so the mark covers the control's own caption, yet before the later
    // siblings, which are drawn by the caller's loop.
    if (&object == pass.marked) FocusMark::Draw(renderer, Bounds(object, space), pass.seconds);
}

GameObject* RaycastNode(GameObject& object, const UiSpace& space, Vec2 point) {
    const auto& children = object.transform().children();
    // Children are tried before the object and without checking its rectangle, so a child that
    // sticks out of its parent can still be hit.
    for (size_t i = children.size(); i-- > 0;) {
        GameObject& o = children[i]->gameObject();
        if (!o.activeSelf() || !o.IsAlive()) continue;
        if (GameObject* hit = RaycastNode(o, RectTransform::Layout(space, o), point)) return hit;
    }
    const ScreenRect rect = space.ScreenRectOf();
    if (!rect.Contains(point)) return nullptr;
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        // Without such a graphic the object lets the point through, and the caller goes on to the
        // siblings drawn earlier.
        if (g && g->IsAlive() && g->enabled() && g->raycastTarget) return &object;
    }
    return nullptr;
}
}  // namespace

Canvas::Canvas() : creationIndex_(gNextIndex++) { Canvases().push_back(this); }
Canvas::~Canvas() {
    auto& all = Canvases();
    all.erase(std::find(all.begin(), all.end(), this));
}

bool Canvas::IsRoot(const GameObject& object) {
    // Looks only for a Canvas component above, not whether it is enabled, so switching off an
    // outer canvas does not turn an inner one into a root.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::RootsInOrder(Runtime& runtime, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvases()) {
        GameObject* o = c->gameObject();
        if (o && &o->runtime() == &runtime && c->IsAlive() && c->isActiveAndEnabled() && IsRoot(*o)) out.push_back(c);
    }
    // `std::sort` does not keep equal elements in place; the unique creation index settles ties,
    // so canvases with the same `sortingOrder` do not swap between frames.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->creationIndex_ < b->creationIndex_;
    });
}

void Canvas::DrawAll(Renderer& renderer, Runtime& runtime) {
    static std::vector<Canvas*> roots;  // kept between frames: no allocation once grown
    RootsInOrder(runtime, roots);
    const FocusNavigator* navigator = FocusNavigator::Of(runtime);
    const DrawPass pass{renderer, navigator ? navigator->marked() : nullptr, runtime.unscaledTime()};
    for (Canvas* c : roots) DrawNode(pass, *c->gameObject(), RectTransform::RootSpace());
}

GameObject* Canvas::Raycast(Runtime& runtime, Vec2 screenPoint) {
    static std::vector<Canvas*> roots;
    RootsInOrder(runtime, roots);
    for (size_t i = roots.size(); i-- > 0;) {
        if (GameObject* hit = RaycastNode(*roots[i]->gameObject(), RectTransform::RootSpace(), screenPoint)) return hit;
    }
    return nullptr;
}

}  // namespace engine
