#pragma once
#include "game/enemy/Enemy.hpp"

// The mushroom: the plain walker, squashed by a stomp.
class EnemyNam : public Enemy {
public:
    void PlayerJumpOnTop(Player& player) override;

protected:
    bool StandsStillAsleep() const override { return true; }
};
