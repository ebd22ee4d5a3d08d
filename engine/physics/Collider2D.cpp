#include "engine/physics/Collider2D.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {
namespace {
unsigned long long gNextSerial = 0;
}

Collider2D::Collider2D() : serial_(++gNextSerial) { SkipFrameSteps(); }

Collider2D::~Collider2D() {
    // Normally OnDisable has left the world already; this is the silent way out (no callbacks),
    // for a collider freed without its destroy steps.
    if (world_) world_->Forget(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    const GameObject* o = gameObject();
    return o ? o->GetComponentInParent<Rigidbody2D>() : nullptr;
}

int Collider2D::layer() const {
    const GameObject* o = gameObject();
    return o ? o->layer : 0;
}

void Collider2D::OnEnable() {
    if (world_) return;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider2D::OnDestroyRequested() {
    if (world_) world_->NoteGoing(*this);
}

void Collider2D::OnSiblingAdded(Component& sibling) {
    if (world_ && dynamic_cast<Behaviour*>(&sibling)) world_->NoteListenerAdded(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine
