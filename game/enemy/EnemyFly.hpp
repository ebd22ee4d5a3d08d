#pragma once
#include "game/enemy/RoutedEnemy.hpp"

// The flying enemy: once woken it flies its route of waypoints back and forth. Landing on it
// knocks it out of the air.
class EnemyFly : public RoutedEnemy {
public:
    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
};
