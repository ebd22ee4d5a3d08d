#include "engine/physics/BoxMover.hpp"

#include <algorithm>

namespace engine {
namespace {

// One axis of a move: how far the box may go along axis (0 = x, 1 = y) by wish, and whether a
// solid stopped it.
struct AxisResult {
    float move = 0;
    bool blocked = false;
};

float Lo(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

AxisResult SolveAxis(const Bounds& box, float wish, int axis, float skin, std::span<const Bounds> solids) {
    AxisResult out{wish, false};
    if (wish == 0) return out;
    const int across = 1 - axis;
    const float dir = wish > 0 ? 1.0f : -1.0f;
    const Vec2 bmin = box.Min(), bmax = box.Max();
    // The span across the move, shrunk by the skin on both sides.
    const float acrossLo = Lo(bmin, across) + skin;
    const float acrossHi = Lo(bmax, across) - skin;
    // The leading face, pulled in by the skin: the origin of the sweep.
    const float face = (dir > 0 ? Lo(bmax, axis) : Lo(bmin, axis)) - dir * skin;
    const float reach = wish * dir + skin;  // sweep length from the pulled-in face
    float nearest = reach;
    for (const Bounds& s : solids) {
        const Vec2 smin = s.Min(), smax = s.Max();
        if (!(Lo(smin, across) < acrossHi && Lo(smax, across) > acrossLo)) continue;
        const float near = dir > 0 ? Lo(smin, axis) : Lo(smax, axis);
        const float dist = (near - face) * dir;
        if (dist < 0) continue;  // already sunk deeper than the skin: let the box get free
        if (dist <= nearest) {
            nearest = dist;
            out.blocked = true;
        }
    }
    if (out.blocked) out.move = dir * (nearest - skin);
    return out;
}

}  // namespace

BoxMoveResult SolveBoxMove(const Bounds& box, Vec2 wish, float skinWidth, std::span<const Bounds> solids) {
    BoxMoveResult result;
    const float skin = std::max(0.0f, std::min(skinWidth, std::min(box.size.x, box.size.y) * 0.25f));
    const AxisResult x = SolveAxis(box, wish.x, 0, skin, solids);
    Bounds moved = box;
    moved.center.x += x.move;
    const AxisResult y = SolveAxis(moved, wish.y, 1, skin, solids);
    result.displacement = {x.move, y.move};
    result.state.right = x.blocked && wish.x > 0;
    result.state.left = x.blocked && wish.x < 0;
    result.state.above = y.blocked && wish.y > 0;
    result.state.below = y.blocked && wish.y < 0;
    return result;
}

}  // namespace engine
