#pragma once
#include "game/enemy/Enemy.hpp"

// The spiked turtle: a stomp hurts the hero; only a bullet, the star, a bumped brick, spikes or
// a fall kill it.
class EnemyRuaGai : public Enemy {
public:
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;

protected:
    bool StandsStillAsleep() const override { return true; }
};
