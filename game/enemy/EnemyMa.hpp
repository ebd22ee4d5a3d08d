#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "game/enemy/Enemy.hpp"

// The ghost: from its activation it is solid for 3 to 5 s, then intangible for 4 s (fading out,
// gone, fading in), in turn. While intangible the hero and bumped bricks pass through it; bullets
// still kill it.
class EnemyMa : public Enemy {
public:
    static constexpr float SOLID_MIN = 3;     // seconds
    static constexpr float SOLID_MAX = 5;     // seconds
    static constexpr double FADE_TIME = 1;    // seconds to fade out, and again to fade in
    static constexpr double HIDDEN_TIME = 2;  // seconds fully gone

    bool inGhost = false;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void CollisionBrick(BaseBrick& brick) override;
    void PlayerCollision(Player& player) override;

protected:
    // Its fading begins when it runs.
    bool StandsStillAsleep() const override { return true; }

private:
    engine::Routine FadeCycle();
    void FadeTo(float alpha);
    engine::RoutineId fadeCycle = 0;
};
