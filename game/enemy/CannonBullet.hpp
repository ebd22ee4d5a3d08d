#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "game/level/LevelSession.hpp"

// A cannonball: flies straight until it hits the hero (then creeps on at a tenth of its speed) or
// a solid of layer 9 (then bounces back at a third), and drops from there off the screen.
class CannonBullet : public engine::Behaviour {
public:
    // Solids on this layer turn a ball back; the cannon's own base, tagged so, is passed.
    static constexpr int BOUNCE_LAYER = 9;

    engine::Vec3 velocity{10, 0, 0};
    bool firing = false;
    bool destroy = false;  // it has hit something and is dropping

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // direct: 1 to the right, -1 to the left.
    void Fire(int direct);

private:
    SessionLink session_;
};
