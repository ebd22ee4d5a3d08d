#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/LayerMask.hpp"

namespace engine {

class BoxCollider2D;

// Which sides of the mover's box touched something solid during the last Move.
struct CollisionState {
    bool below = false;  // ground under the box (set by a move with a downward part that was stopped)
    bool above = false;  // a ceiling (an upward move stopped)
    bool left = false;   // a wall on the left (a leftward move stopped)
    bool right = false;  // a wall on the right (a rightward move stopped)
    void Reset() { below = above = left = right = false; }
    bool HasCollision() const { return below || above || left || right; }
};

// The kinematic character mover of Part 3.1: a behaviour on an object with a BoxCollider2D. Move
// shifts the object by a world displacement, stopping at solid colliders and sliding along them
// (the horizontal part is resolved first, then the vertical part). Solid: colliders that are not
// triggers, take part (alive, enabled, active), are on platformMask, and are not on the mover's own
// object or its children. The box stops skinWidth short on the perpendicular axis, so that walls
// beside it do not stop a fall and the ground under it does not stop a walk.
//
// Switched off (SetEnabled(false)), Move moves by the displacement without any test and leaves the
// flags false. A mover parented to a moving object is carried by the transform hierarchy; Move
// works in world space for it. Stored trees name it "CharacterController2D" with the fields
// "platformMask", "skinWidth" (and "enabled").
class CharacterController2D : public Behaviour {
public:
    LayerMask platformMask = ALL_LAYERS;
    float skinWidth = 0.02f;  // world units

    // Reset and recomputed by every Move.
    CollisionState collisionState;
    // The displacement actually applied by the last Move divided by the frame time (units/s).
    Vec2 velocity{0, 0};

    void Move(Vec2 displacement);
    bool isGrounded() const { return collisionState.below; }
    // The box collider whose bounds are moved (the first BoxCollider2D on the object).
    BoxCollider2D* boxCollider() const;
};

}  // namespace engine
