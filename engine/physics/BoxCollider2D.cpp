#include "engine/physics/BoxCollider2D.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {

// A 2D affine map p -> (a b; c d) p + t.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t{0, 0};
};

// The map from the transform's local space to world space, composed in one walk to the root.
Affine WorldAffine(const Transform& leaf) {
    Affine m;
    for (const Transform* tr = &leaf; tr; tr = tr->parent()) {
        const float sx = tr->localScale.x, sy = tr->localScale.y;
        float la = sx, lb = 0, lc = 0, ld = sy;  // R * S
        if (tr->localRotation != 0) {
            const float r = tr->localRotation * std::numbers::pi_v<float> / 180.0f;
            const float co = std::cos(r), si = std::sin(r);
            la = co * sx;
            lb = -si * sy;
            lc = si * sx;
            ld = co * sy;
        }
        const Vec2 lt{tr->localPosition.x, tr->localPosition.y};
        Affine out;
        out.a = la * m.a + lb * m.c;
        out.b = la * m.b + lb * m.d;
        out.c = lc * m.a + ld * m.c;
        out.d = lc * m.b + ld * m.d;
        out.t = {la * m.t.x + lb * m.t.y + lt.x, lc * m.t.x + ld * m.t.y + lt.y};
        m = out;
    }
    return m;
}

}  // namespace

Bounds BoxCollider2D::bounds() const {
    const GameObject* o = gameObject();
    if (!o) return {offset, size};
    const Affine m = WorldAffine(o->transform());
    const Vec2 centre{m.a * offset.x + m.b * offset.y + m.t.x, m.c * offset.x + m.d * offset.y + m.t.y};
    // The half extents of the image of a box under a linear map: |M| times the half size.
    const float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
    const float ex = std::abs(m.a) * hx + std::abs(m.b) * hy;
    const float ey = std::abs(m.c) * hx + std::abs(m.d) * hy;
    return {centre, {ex * 2, ey * 2}};
}

}  // namespace engine
