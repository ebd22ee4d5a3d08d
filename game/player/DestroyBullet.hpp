#pragma once
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

class Bullet;

// The sensor in front of a bullet: a wall it meets removes the bullet.
class DestroyBullet : public BaseBehaviour {
public:
    engine::Weak<Bullet> bullet;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
