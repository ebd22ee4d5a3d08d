#pragma once
#include <string>

#include "game/enemy/RoutedEnemy.hpp"

// The fish: once woken it swims its route of waypoints back and forth, giving off bubbles. Landing
// on it hurts the hero; nothing turns it but its route.
class EnemyCa : public RoutedEnemy {
public:
    std::string swimBubble = "Prefabs/LevelObjects/SwimBubble";

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;

protected:
    EnemyRoute::Frame RouteFrame() const override;
    void FaceLeg(bool rightward) override;
};
