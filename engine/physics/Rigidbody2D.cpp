#include "engine/physics/Rigidbody2D.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

// The world looks at the new body at its next step (the body is not attached to its object yet).
Rigidbody2D::Rigidbody2D() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->NoteBodyAdded(*this);
}

// Its colliders look for another body (or become static) at the next step.
Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->NoteBodyRemoved(*this);
}

}  // namespace engine
