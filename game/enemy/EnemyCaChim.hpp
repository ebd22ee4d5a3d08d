#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/enemy/Enemy.hpp"

class LevelSession;

// The flying fish: once woken it leaps out of its water line in slow arcs, rests 2 s in the water
// at a new spot near where it started, and leaps again. Landing on it kills it.
class EnemyCaChim : public Enemy {
public:
    engine::Vec2 velocityJump{-2, 20};
    engine::Vec2 startPos;  // the water line it leaps from
    bool waitingToJump = false;

    void Start() override;
    void Update() override;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;

private:
    void Leap(float gravity, float deltaTime);
    void Fall(const LevelSession& session, float deltaTime);
    engine::Routine WaitToJump();
};
