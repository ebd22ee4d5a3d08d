#pragma once
#include <span>

#include "engine/core/Math.hpp"
#include "engine/physics/CollisionState.hpp"

namespace engine {

// The character mover's step as a pure function over plain boxes (no world, no objects).
struct BoxMoveResult {
    Vec2 displacement{0, 0};  // what may be applied: the wish, shortened where a solid stops it
    CollisionState state;
};

// Moves box by wish against the solid boxes: first along x, then along y from where the x part
// ended, each part stopping with the box's face on the nearest solid face ahead of it. A solid
// only stops a part when it overlaps the box's span on the other axis shrunk by skinWidth on each
// side (so flush walls do not stop a fall and the ground does not stop a walk), and when its near
// face lies ahead of the box's face pulled in by skinWidth (a solid the box already sinks into
// deeper than that is passed through, so the box can get free). A box that sinks less than
// skinWidth into a solid is pushed back out to its face. The flag of a side is set when a solid
// stops the part moving towards that side, also when the box already stands flush against it.
BoxMoveResult SolveBoxMove(const Bounds& box, Vec2 wish, float skinWidth, std::span<const Bounds> solids);

}  // namespace engine
