#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

// The shooting boss's shot: flies straight through everything and is gone 1.5 s after it was
// fired, or as soon as it hurts the hero.
class Boss2Bullet : public BaseBehaviour {
public:
    static constexpr double LIFE_TIME = 1.5;  // seconds

    engine::Vec3 velocity{15, 0, 0};
    bool firing = false;

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // direct: 1 to the right, -1 to the left.
    void Fire(int direct);

private:
    SessionLink session_;
    engine::Routine RemoveLater();
};
