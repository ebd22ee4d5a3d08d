#pragma once
#include <functional>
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
    Vec2 point{0, 0};    // where the ray met the collider's bounds (world units)
    Vec2 normal{0, 0};   // unit normal of the face that was hit
    float distance = 0;  // from the origin along the ray (world units)
    explicit operator bool() const { return collider != nullptr; }
};

// The 2D collision world: a broadphase over every participating collider's bounds, the trigger
// contacts and the queries. One world is added to a runtime (runtime.AddSystem(&world)); it works
// in FramePhase::Physics. The most recently constructed world still alive is Current(). Remove it
// from the runtime before it ends (or let the runtime end first).
//
// Broadphase: a uniform grid of 2-unit cells (SpatialGrid.hpp). A collider with a body is read
// again at every step and touches the grid only when it covers other cells; a collider without a
// body (static) is read once, at the first step after it was enabled (so it may be placed and
// sized after AddComponent), and then assumed to stay put: call SyncTransforms() (or
// SyncCollider) after moving one, or give anything that moves a Rigidbody2D. As a safety net each
// step also reads 16 static colliders again, round the table: one found moved is refiled (late)
// and a warning is logged once for it. Per step the work is proportional to the colliders with a
// body that do not rest (SetResting) plus the contacts not parked, not to the static colliders. Removing a collider (a disable, a
// deactivation, a destroy's removal) costs the contacts it has, not the world's.
//
// Contact rules (once per frame, in the physics phase):
//   - Two colliders are in contact while their bounds overlap or are less than 0.02 units apart
//     on both axes (each collider has a contact offset of 0.01, as Unity's default), both take
//     part (alive, enabled, object active), the layer matrix lets their layers collide, and at
//     least one of them has a body (Collider2D::attachedRigidbody). So boxes that the character
//     mover stops flush against each other touch. Triggers and solid colliders alike report
//     contacts (the hero's trigger touches solid bricks; two moving bodies' solid
//     boxes touch each other). Colliders on the same object, or with the same body, never touch.
//   - OnTriggerEnter2D(other) on the frame the contact begins, OnTriggerStay2D(other) on every
//     later frame while it lasts, OnTriggerExit2D(other) once when it ends. Each goes to every
//     alive behaviour of the collider's own object (enabled or not, as Unity; colliders and
//     other components excluded), in component order; not to a body's object above it.
//   - Order within a frame: all Exits, then all Enters, then all Stays; within each, by contact
//     pair ordered by (lower serial, higher serial) of the two colliders, and for each pair first
//     the object of the lower-serial collider, then the other (serial = collider creation order).
//   - A collider that stops taking part (SetEnabled(false), its object deactivated, destroyed)
//     ends its contacts at once, in its OnDisable: for a disable or deactivation at the call, for
//     a destroy in the end-of-frame removal step. The Exit goes to each side that was told the
//     Enter and whose behaviours are still alive (so the other side, and the collider's own
//     object when only the collider goes). Between a Destroy and that removal no Stay is
//     delivered for it. A destroyed Rigidbody2D counts until its removal at the end of the frame.
//   - Callbacks may destroy, disable, enable, move or create anything: delivery works on a copy
//     of the frame's contact changes and skips a contact that has ended or a collider that has
//     died meanwhile; a side cut short before its Enter gets neither Stay nor Exit.
//
// Queries (OverlapBox, Raycast, CollectSolids) see static colliders where they were read and
// bodies where they are now, provided a body has moved less than 0.25 units beyond where the last
// step (or SyncCollider) saw it; the character mover syncs its own collider after every Move.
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

    // Reads the bounds, body and layer of every registered collider again, also the static ones
    // (call after moving or re-parenting colliders without a body, or changing their layer; the
    // physics step only looks at colliders with a body).
    void SyncTransforms();
    // Reads one collider's bounds again now (the character mover calls it after each move); a
    // resting one found moved is read at every step again.
    void SyncCollider(Collider2D& collider);
    // A collider with a body whose object stands still from now on (an enemy asleep until the
    // camera wakes it) rests: the step no longer reads its bounds, and its contacts with other
    // still colliders (static or resting) that neither side hears stays of are parked, out of
    // the step's work, until one side wakes, moves or goes. Awake movers still meet it (their
    // queries and looks around see it where it stands). Call it again with false before it
    // moves; one moved all the same is caught late by the round of static colliders.
    void SetResting(Collider2D& collider, bool resting);
    // A resting body whose object moves by itself while nobody looks, within reach (a bobbing bomb
    // whose float sleeps with it): the world files it under reach grown by a margin and does not
    // read it; when a collider that looks around (one that moved, is new or changed) comes within
    // that margin, wake is called before the two could touch, and the body is read at every step
    // again. wake must put the object where it belongs by now and do nothing else. It is called
    // at the first step (or look) that finds a collider it may touch within reach; a still one
    // that covers the whole reach is touched throughout and wakes nothing. heeds (everything,
    // when empty) says which colliders the object's behaviours react to: a still one that it
    // does not heed, on an object with no behaviours, may come and go unseen (a floor under a
    // bobbing bomb). SetResting(false) calls wake too; a collider that leaves drops it uncalled.
    // Queries see the body where it rests.
    void SetDormant(Collider2D& collider, const Bounds& reach, std::function<void()> wake,
                    std::function<bool(const Collider2D& other)> heeds = {});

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
    // contacts with Exits, in pair order; Forget drops it silently (a collider freed without its
    // destroy steps).
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Forget(Collider2D& collider);
    // Destroy was called on the collider or its object: it is out of the queries, and its
    // contacts are held without Stays until it leaves at the frame's end.
    void NoteGoing(const Collider2D& collider);
    // A behaviour joined the collider's object: its parked contacts are looked at again.
    void NoteListenerAdded(const Collider2D& collider);
    void NoteBodyAdded(class Rigidbody2D& body);
    void NoteBodyRemoved(const class Rigidbody2D& body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine
