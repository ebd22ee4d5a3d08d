#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/LayerMask.hpp"

namespace engine {

class Collider2D;
class GameObject;

// What a raycast hit; collider is nullptr when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{0, 0};   // where the ray met the collider's bounds (world units)
    Vec2 normal{0, 0};  // unit normal of the face that was hit
    float distance = 0; // from the origin along the ray (world units)
    explicit operator bool() const { return collider != nullptr; }
};

// The 2D collision world: a broadphase over every participating collider's bounds, the trigger
// contacts and the queries. One world is added to a runtime (runtime.AddSystem(&world)); it works
// in FramePhase::Physics. The most recently constructed world still alive is Current().
//
// Contact rules (once per frame, in the physics phase):
//   - Two colliders are in contact while their bounds overlap (touching edges do not count), both
//     take part (alive, enabled, object active), the layer matrix lets their layers collide, and
//     at least one of them has a body (Collider2D::attachedRigidbody). Triggers and solid colliders
//     alike report contacts (the game's contacts are all of the trigger kind: a solid brick is
//     touched by the hero's trigger, two bodies' solid boxes touch each other). Colliders on the
//     same object, or with the same body, never touch each other.
//   - OnTriggerEnter2D(other) on the frame the contact begins, OnTriggerStay2D(other) on every
//     later frame while it lasts, OnTriggerExit2D(other) once when it ends. Each goes to every
//     alive behaviour of the collider's own object (enabled or not, as Unity), in component order.
//   - Order within a frame: all Exits, then all Enters, then all Stays; within each, by contact
//     pair ordered by (lower serial, higher serial) of the two colliders, and for each pair first
//     the object of the lower-serial collider, then the other (serial = collider creation order).
//   - A collider that stops taking part (SetEnabled(false), its object deactivated, destroyed)
//     ends its contacts at once, in its OnDisable: for a disable or deactivation at the call, for
//     a destroy in the end-of-frame removal step. The Exit goes to the other side and to the
//     collider's own object if its behaviours are still alive. Between a Destroy and that removal
//     no Stay is delivered for it.
//   - Callbacks may destroy, disable, enable, move or create anything: delivery works on a copy
//     of the frame's events and skips a receiver or collider that has died meanwhile.
class PhysicsWorld : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world, or nullptr when there is none.
    static PhysicsWorld* Current();

    // FramePhase::Physics: Step(); other phases: nothing.
    void OnPhase(FramePhase phase) override;
    // Updates the broadphase for the colliders that moved and delivers this frame's contacts.
    void Step();

    // Layer-collision matrix: by default every layer collides with every layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that layer collides with.
    LayerMask GetLayerCollisionMask(int layer) const;

    // Whether queries report triggers (default true, as Unity's Physics2D.queriesHitTriggers).
    bool queriesHitTriggers = true;

    // Participating colliders on the mask whose current bounds overlap the box, in serial order.
    std::vector<Collider2D*> OverlapBox(const Bounds& box, LayerMask layerMask = ALL_LAYERS) const;
    // The same into a caller's vector (cleared first), without allocating once it has grown;
    // returns the count.
    int OverlapBox(const Bounds& box, LayerMask layerMask, std::vector<Collider2D*>& results) const;
    // The nearest collider on the mask that the ray from origin along direction (need not be unit
    // length) meets within distance; a ray starting inside a collider does not hit that collider.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask = ALL_LAYERS) const;

    // Reads the bounds of every registered collider again, also the static ones (call after
    // moving a collider without a body; the physics step only looks at colliders with a body).
    void SyncTransforms();
    // Reads one collider's bounds again now (the character mover calls it after each move).
    void SyncCollider(Collider2D& collider);

    // Whether the two colliders are in contact as of the last step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    int ColliderCount() const;
    int ContactCount() const;

    // The current bounds of the solid colliders for the character mover: participating, not
    // triggers, on the mask, not on exclude's object or below it in the hierarchy, and overlapping
    // or touching region. out is cleared first.
    void CollectSolids(const Bounds& region, LayerMask layerMask, const GameObject* exclude,
                       std::vector<Bounds>& out) const;

    // Called by Collider2D and Rigidbody2D; not for game code. Unregister ends the collider's
    // contacts with Exits; Forget drops it silently (a collider freed without its destroy steps).
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Forget(Collider2D& collider);
    void NoteBodyAdded(class Rigidbody2D& body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine
