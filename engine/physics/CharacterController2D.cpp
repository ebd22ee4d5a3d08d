/*
 * Moves an object by a wished displacement, shortened where solid boxes stand in the way. Move
 * gathers the solids around the path, lets SolveBoxMove cut the wish, then updates the transform,
 * the collider and the velocity. When the controller is disabled, or there is no box or world, the
 * full wish is applied with no collision flags set.
 */
#include "engine/physics/CharacterController2D.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/BoxMover.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

void CharacterController2D::Awake() {
    // The mover's object is a moving body of its own, also when it rides a platform with a body.
    if (!GetComponent<Rigidbody2D>()) gameObject()->AddComponent<Rigidbody2D>();
}

BoxCollider2D* CharacterController2D::boxCollider() const {
    return GetComponent<BoxCollider2D>();
}

void CharacterController2D::Move(Vec2 displacement) {
    collisionState.Reset();
    GameObject* o = gameObject();
    if (!o) return;
    Vec2 applied = displacement;
    BoxCollider2D* box = boxCollider();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (enabled() && box && world) {
        const Bounds b = box->bounds();
        const Vec2 mn = b.Min(), mx = b.Max();
        // The solver also counts a solid that just touches the box, so the region reaches slightly
        // past it. Box x 0 to 1, wish 0.5 and skin 0.02 search from -0.0201 to 1.5201.
        const float grow = std::max(skinWidth, 0.0f) + 1e-4f;
        const Vec2 lo{std::min(mn.x, mn.x + displacement.x) - grow,
                      std::min(mn.y, mn.y + displacement.y) - grow};
        const Vec2 hi{std::max(mx.x, mx.x + displacement.x) + grow,
                      std::max(mx.y, mx.y + displacement.y) + grow};
        const Bounds region{(lo + hi) / 2, hi - lo};
        world->CollectSolids(region, platformMask, o, solids_);
        const BoxMoveResult r = SolveBoxMove(b, displacement, skinWidth, solids_);
        applied = r.displacement;
        collisionState = r.state;
    }
    if (applied.x != 0 || applied.y != 0) {
        Transform& t = o->transform();
        const Vec3 p = t.position();
        t.SetPosition({p.x + applied.x, p.y + applied.y, p.z});
        // Must follow SetPosition, because bounds() works from the transform.
        if (world && box) world->SyncCollider(*box);
    }
    const float dt = Time::deltaTime();
    // Uses the applied move: a 0.5 wish stopped after 0.2 with dt 0.1 gives 2, not 5.
    velocity = dt > 0 ? applied / dt : Vec2{0, 0};
}

}  // namespace engine
