#pragma once
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

class Bullet;

// The sensor under a bullet: the ground it meets makes the bullet bounce.
class ElasticBullet : public BaseBehaviour {
public:
    engine::Weak<Bullet> bullet;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
