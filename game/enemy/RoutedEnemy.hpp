#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/enemy/EnemyRoute.hpp"

class GamePauseEvent;

// An enemy that flies or swims a route of waypoint markers back and forth (the fish, the flying
// enemy, the bosses). It holds the route and the tween of the leg under way: the markers are made
// from a route drawn on the enemy, each leg is flown to the next marker and on, a pause freezes
// the leg, a death stops it, and the fall of a dead one plays while the session plays. Each kind
// flies in its own frame and faces its legs its own way.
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

    // Flies to the waypoint after `stepIndex`, facing that way, and on from there when it arrives.
    void MoveToStep(int stepIndex);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;
    // Puts it on the route's first marker and flies from there; false when the route cannot be
    // flown (logged, naming `kind`).
    bool StartRoute(std::string_view kind);
    // The frame its legs are flown in.
    virtual EnemyRoute::Frame RouteFrame() const { return EnemyRoute::Frame::WORLD; }
    // Faces a leg that goes right or left: by `direct`, so that a turn on the way mirrors it
    // until the next leg.
    virtual void FaceLeg(bool rightward);

private:
    void EventGamePause(GamePauseEvent& event);
};
