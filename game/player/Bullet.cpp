/*
 * Moves the shot each frame and decides when it hops, hits or disappears. Fire sets the direction,
 * Update applies gravity and moves it, and trigger callbacks and the sensors change its upward
 * speed, mark it or remove it. Outside play, Update, the callbacks and the sensors' calls have no
 * effect.
 */
#include "game/player/Bullet.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/player/EnemyContact.hpp"

bool Bullet::IsSolid(const engine::Collider2D& other) const {
    if (other.isTrigger) return false;
    const auto* c = character.Get();
    // Without a mover there is no mask to ask, so anything that is not a trigger counts as solid.
    return !c || engine::MaskHasLayer(c->platformMask, other.layer());
}

void Bullet::Start() {
    BaseBehaviour::Start();
    character = GetComponent<engine::CharacterController2D>();
}

void Bullet::Fire(int direct) {
    velocity = {direct == 1 ? velocityX : -velocityX, 0, 0};
    engine::Vec3& scale = transform().localScale;
    // Taking the absolute value first keeps repeated calls from flipping it back: -2 with direct 1
    // becomes 2. Any direct other than 1 means left.
    scale.x = direct == 1 ? std::fabs(scale.x) : -std::fabs(scale.x);
}

void Bullet::Elastic() {
    if (session_.InPlay(*this)) velocity.y = maxVelocityY;
}

void Bullet::Destroy() {
    if (session_.InPlay(*this)) Remove();
}

void Bullet::Update() {
    const LevelSession* session = session_.Get(*this);
    if (!session || !session->InPlay()) return;  // frozen outside play
    if (OnGround()) velocity.y = maxVelocityY;
    const float dt = engine::Time::deltaTime();
    // With the default limits, a landing starts at 6; a gravity of -50 over 0.02 s then gives 5,
    // and a fall never exceeds 6 downwards.
    velocity.y = std::clamp(velocity.y + session->Gravity() * dt, minVelocityY, maxVelocityY);
    const engine::Vec2 displacement{velocity.x * dt, velocity.y * dt};
    if (auto* c = character.Get()) {
        c->Move(displacement);
    } else {
        const engine::Vec3 p = transform().position();
        transform().SetPosition({p.x + displacement.x, p.y + displacement.y, p.z});
    }
    // Checked after the move, so a bullet that has just landed is spared and its mark cleared.
    if (willDestroy) {
        if (!OnGround()) Remove();
        willDestroy = false;
    }
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!session_.InPlay(*this) || other.gameObject()->tag != "Enemy") return;
    if (EnemyContact* enemy = other.gameObject()->GetComponentInParent<EnemyContact>())
        enemy->EnemyHitBullet(velocity.x > 0 ? 1 : -1);
    // Also reached when the tagged object has no EnemyContact.
    Remove();
}

void Bullet::OnTriggerStay2D(engine::Collider2D& other) {
    if (!session_.InPlay(*this) || !IsSolid(other)) return;
    if (!OnGround()) willDestroy = true;
}

bool Bullet::OnGround() const {
    const auto* c = character.Get();
    return c && c->collisionState.below;
}

void Bullet::Remove() {
    gameObject()->runtime().Destroy(gameObject());
}
