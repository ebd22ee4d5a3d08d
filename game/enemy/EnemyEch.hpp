#pragma once
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/enemy/Enemy.hpp"

// The frog: sits, and a second after each landing hops against its direct; after maxNumJump hops
// it turns and waits a little longer. Airborne it falls without a speed limit.
class EnemyEch : public Enemy {
public:
    static constexpr double JUMP_WAIT = 1;    // seconds on the ground before a hop
    static constexpr double TURN_WAIT = 0.8;  // seconds more after turning

    std::int32_t maxNumJump = 0;
    engine::Vec2 jumpVelocity{10, 10};  // units/s sideways and up
    bool jumping = false;
    bool waitingForJump = false;
    std::int32_t numJump = 0;  // hops since the last turn

    void Start() override;
    void Update() override;
    void Run() override;
    void PlayerJumpOnTop(Player& player) override;

protected:
    // Its hops are its step's, which waits for it to run.
    bool StandsStillAsleep() const override { return true; }

private:
    engine::Routine JumpTimer();
};
