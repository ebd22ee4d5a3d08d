#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "game/level/LevelSession.hpp"

// A snowball: flies in an arc through walls and enemies; after hitting the hero it drops.
class TuyetBullet : public engine::Behaviour {
public:
    engine::Vec3 velocity{10, 10, 0};
    bool firing = false;
    bool destroy = false;  // it has hit the hero and is dropping

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // direct: 1 to the right (always at `velocity`), -1 to the left (at a varied speed).
    void Fire(int direct);

private:
    SessionLink session_;
};
