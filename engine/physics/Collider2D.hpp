#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// The base of every 2D collider. A collider takes part in contacts and queries while it is alive,
// enabled and on an object that is active in the hierarchy; it registers itself with the current
// PhysicsWorld when it is enabled (OnEnable) and leaves it when it is disabled, deactivated or
// destroyed (OnDisable), which ends its contacts at once with an Exit (see PhysicsWorld.hpp).
//
// A collider moves with a body: the Rigidbody2D on its own object or on the nearest ancestor
// (attachedRigidbody). A collider without one is static: the world reads its bounds when it is
// enabled and assumes it stays put (see PhysicsWorld::SyncTransforms for one that is moved anyway).
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    // A trigger reports contacts but is never solid for the character mover.
    bool isTrigger = false;

    // The world-space axis-aligned box around the shape: centre and full size.
    virtual Bounds bounds() const = 0;

    // The body this collider moves with (its object's or the nearest ancestor's), or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    // The collision layer of its object (0..31).
    int layer() const;
    // Alive, enabled and on an active object: it takes part in contacts and queries.
    bool IsParticipating() const { return IsAlive() && isActiveAndEnabled(); }
    // A number given at creation, increasing; contacts are delivered in the order of these.
    unsigned long long serial() const { return serial_; }

    // The world registration is tied to these; subclasses must not replace them.
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D();
    void OnDestroyRequested() override;
    // A behaviour that joins may hear stays: contacts parked as heard by nobody are looked at again.
    void OnSiblingAdded(Component& sibling) override;

private:
    friend class PhysicsWorld;
    // The behaviours of its object that contacts are told to, kept between frames (looking them
    // up with dynamic_cast every frame is most of a trigger pass otherwise), made again when the
    // object's components change. (Whether they hear stays at all the world keeps on its table.)
    struct Receivers {
        std::vector<Behaviour*> behaviours;
        unsigned long long version = ~0ull;  // the object's componentsVersion(); none seen yet
    };
    PhysicsWorld* world_ = nullptr;  // the world it is registered with, or nullptr
    int slot_ = -1;                  // its index in that world's table
    unsigned long long serial_ = 0;
    Receivers receivers_;
};

}  // namespace engine
