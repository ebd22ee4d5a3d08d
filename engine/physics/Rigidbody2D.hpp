#pragma once
#include "engine/core/Component.hpp"

namespace engine {

// The marker of an object that moves. Contacts need a body on at least one of the two colliders'
// objects (or an ancestor of it), as Unity's 2D rules: two colliders without a body never touch.
// The physics step reads the bounds of colliders with a body every frame and assumes the others
// stay where they were (see PhysicsWorld.hpp): anything that moves (platforms, bumped bricks,
// items, enemies, bullets) wants one.
// There are no dynamics: every body is moved by code (transform, tweens, CharacterController2D);
// isKinematic is kept for stored trees and has no effect. Stored trees name it "Rigidbody2D" with
// the field "isKinematic".
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;
    bool isKinematic = true;
};

}  // namespace engine
