#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"

class GamePauseEvent;

// An enemy that flies or swims a route of waypoint markers back and forth (the fish, the flying
// enemy, the bosses). It holds the route and the tween of the leg under way: the markers are made
// from a route drawn on the enemy, a pause freezes the leg, a death stops it, and the fall of a
// dead one plays while the session plays. Each kind starts its legs in its own frame and faces
// them its own way.
class RoutedEnemy : public Enemy {
public:
    std::vector<engine::Weak<engine::GameObject>> moveSteps;
    // Route points in the level's frame (a polyline drawn as the enemy); markers are made from
    // them when no moveSteps are given.
    std::vector<engine::Vec3> waypoints;
    std::int32_t moveStepDirect = 1;
    engine::Tween tween;

    void Awake() override;
    void Update() override;
    bool EnemyDie(int directDie) override;

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    void EventGamePause(GamePauseEvent& event);
};
