#pragma once
#include "engine/core/Weak.hpp"

class BaseBrick;
class EnemyChangeDirect;

// What the level's bricks, markers and fixtures ask of an enemy (every Enemy is one).
class LevelEnemy {
public:
    virtual ~LevelEnemy() = default;

    // The alive token of the enemy's component, so that engine::Weak can hold one, and whether it
    // is neither destroyed nor going this frame.
    virtual const engine::LifeToken& Life() const = 0;
    virtual bool IsAlive() const = 0;
    // The brick under it was struck from below.
    virtual void CollisionBrick(BaseBrick& brick) = 0;
    // Killed by a hazard, thrown towards `directDie` (+1 right, -1 left); false when already dead.
    virtual bool EnemyDie(int directDie) = 0;
    // A turn marker asks it to turn back (nullptr: an unconditional turn).
    virtual void ChangeDirect(EnemyChangeDirect* changeDirect) = 0;
};
