#pragma once
#include <string>

#include "engine/core/Behaviour.hpp"
#include "game/enemy/Enemy.hpp"

// The crab of the sea floor: walks under the sea's gravity, gives off bubbles, and a stomp hurts
// the hero.
class EnemyCua : public Enemy {
public:
    // The template of the rising bubble, a stored tree with a SwimBubble.
    std::string swimBubble = "Prefabs/LevelObjects/SwimBubble";

    void Walk() override;
    // Its bubbles begin when it runs: asleep, nobody would see them.
    void Run() override;
    void PlayerJumpOnTop(Player& player) override;
    void Move() override;

protected:
    // Its bubbles rise on their own; the crab stays put.
    bool StandsStillAsleep() const override { return true; }

private:
    engine::RoutineId bubbles = 0;
};
