#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/CollisionState.hpp"
#include "engine/physics/LayerMask.hpp"

namespace engine {

class BoxCollider2D;

// The kinematic character mover the hero and the walking enemies use: a behaviour on an object with a BoxCollider2D. Move
// shifts the object by a world displacement, stopping at solid colliders and sliding along them:
// the horizontal part is resolved first, then the vertical part (SolveBoxMove, BoxMover.hpp), so a
// diagonal move into a wall keeps its vertical part and one onto the ground keeps its horizontal
// part. Solid: colliders that are not triggers, take part (alive, enabled, object active), are on
// platformMask, and are not on the mover's own object or one of its children. The box stops flush
// against a solid; skinWidth is the margin by which the box is shrunk across the direction of a
// part (flush walls do not stop a fall, the ground under the box does not stop a walk).
//
// collisionState is reset and recomputed by every Move: a side's flag is set when a solid stopped
// the part of the move towards it, so a mover on the ground reports below on every frame that it
// moves down (gravity), and a Move without a vertical part reports neither below nor above.
//
// Switched off (SetEnabled(false)), Move moves by the displacement without any test and leaves the
// flags false. A mover parented to a moving object is carried by the transform hierarchy; Move works
// in world space, also for a parented object. Without a PhysicsWorld, Move moves without tests.
// At waking the mover adds a Rigidbody2D to its object when there is none (it is a moving body).
// Stored trees name it "CharacterController2D" with the fields "platformMask", "skinWidth" (and
// "enabled").
class CharacterController2D : public Behaviour {
public:
    CharacterController2D() { SkipFrameSteps(); }  // moved by its owner's steps, has none itself

    LayerMask platformMask = ALL_LAYERS;
    float skinWidth = 0.02f;  // world units

    // Reset and recomputed by every Move.
    CollisionState collisionState;
    // The displacement actually applied by the last Move divided by the frame time (units/s).
    Vec2 velocity{0, 0};

    void Awake() override;
    void Move(Vec2 displacement);
    bool isGrounded() const { return collisionState.below; }
    // The box collider whose bounds are moved (the first BoxCollider2D on the object), or nullptr.
    BoxCollider2D* boxCollider() const;

private:
    std::vector<Bounds> solids_;  // scratch, kept to avoid allocating on every move
};

}  // namespace engine
