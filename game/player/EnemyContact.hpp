#pragma once

class Player;

// What the hero and its bullets ask of an enemy they touch (every Enemy is one).
class EnemyContact {
public:
    virtual ~EnemyContact() = default;

    // The hero's box met the enemy's.
    virtual void PlayerCollision(Player& player) = 0;
    // A hero's bullet hit it, flying towards `directDie` (+1 right, -1 left).
    virtual void EnemyHitBullet(int directDie) = 0;
};
