#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

namespace engine {
class CharacterController2D;
}

// The hero's shot: flies level, bounces along the ground in low hops, hits the first enemy it
// touches and goes when it runs into a wall. Its two sensor children make it bounce
// (ElasticBullet, under it) and remove it (DestroyBullet, in front).
class Bullet : public BaseBehaviour {
public:
    float velocityX = 15;
    float maxVelocityY = 6;
    float minVelocityY = -6;
    engine::Vec3 velocity;
    engine::Weak<engine::CharacterController2D> character;
    // Touched something in the air: removed next frame unless it lands.
    bool willDestroy = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

    // Sets off to the right (direct 1) or the left, turned so its front sensor leads.
    void Fire(int direct);
    void Elastic();
    void Destroy();

    // Whether the sensors and the touch in the air react to this collider: only to what is solid
    // for the bullet's mover (ground, bricks, pipes, platforms). Triggers pass through: the zones
    // that cover a level (music, water, the camera's area), pickups, markers, enemy shots and the
    // hero's own boxes. Enemies are met by the bullet's own box (OnTriggerEnter2D).
    bool IsSolid(const engine::Collider2D& other) const;

private:
    SessionLink session_;
    bool OnGround() const;
    void Remove();
};
