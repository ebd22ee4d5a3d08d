#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"

class GamePauseEvent;

// The fish: once woken it swims its route of waypoints back and forth, giving off bubbles. Landing
// on it hurts the hero; nothing turns it but its route.
class EnemyCa : public Enemy {
public:
    std::vector<engine::Weak<engine::GameObject>> moveSteps;
    // Route points in the level's frame (a polyline drawn as the fish); markers are made from them
    // when no moveSteps are given.
    std::vector<engine::Vec3> waypoints;
    int moveStepDirect = 1;
    engine::Tween tween;
    std::string swimBubble = "Prefabs/LevelObjects/SwimBubble";

    void Awake() override;
    void Update() override;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    bool EnemyDie(int directDie) override;
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;

    // Swims to the waypoint after `stepIndex` and on from there when it arrives.
    void MoveToStep(int stepIndex);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    void EventGamePause(GamePauseEvent& event);
};
