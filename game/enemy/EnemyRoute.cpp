/*
 * Works out a back-and-forth flight over waypoint markers, one leg at a time. MakeMarkers turns
 * route points into objects, IsFlyable checks them before the flight, and StartLeg starts a tween
 * to the next one. The caller keeps the step index and moveStepDirect between legs, and passes the
 * returned next index in as the following start.
 */
#include "game/enemy/EnemyRoute.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/world/Level.hpp"

namespace EnemyRoute {

int NextStep(int step, int count, int& moveStepDirect) {
    // Between the ends the direction is left as it was. With three markers the steps run 0, 1, 2,
    // 1, 0. The count must be two or more: with one, step 0 would lead to -1.
    if (step >= count - 1)
        moveStepDirect = -1;
    else if (step == 0)
        moveStepDirect = 1;
    return step + moveStepDirect;
}

std::optional<Leg> StartLeg(engine::Transform& mover,
                            const std::vector<engine::Weak<engine::GameObject>>& moveSteps, int stepIndex,
                            int& moveStepDirect, float speed, Frame frame) {
    const int next = NextStep(stepIndex, static_cast<int>(moveSteps.size()), moveStepDirect);
    const engine::GameObject* from = moveSteps[stepIndex].Get();
    const engine::GameObject* to = moveSteps[next].Get();
    // Markers are weak references and can vanish in mid-route, so both ends are checked on each
    // leg.
    if (!from || !to) {
        engine::Log::Error("EnemyRoute: " + mover.gameObject().name + " lost a waypoint; it stops");
        return std::nullopt;
    }
    const engine::Vec3 a = from->transform().position(), b = to->transform().position();
    // Time is measured between the markers, not from where the mover is: 6 units at speed 3 take 2
    // s.
    const double duration = engine::Vec3::Distance(a, b) / speed;
    Leg leg;
    // The frame changes just the tween's target; duration and rightward come from world positions
    // either way.
    leg.tween = frame == Frame::WORLD
                    ? engine::Tween::Move(mover, b, duration)
                    : engine::Tween::LocalMove(mover, to->transform().localPosition, duration);
    leg.next = next;
    leg.rightward = b.x > a.x;
    return leg;
}

std::vector<engine::Weak<engine::GameObject>> MakeMarkers(engine::Transform& owner,
                                                          const std::vector<engine::Vec3>& points) {
    const Level* level = owner.gameObject().GetComponentInParent<Level>();
    // Markers become siblings of the owner, not its children, or they would move along with it.
    engine::GameObject* parent = owner.parent() ? &owner.parent()->gameObject() : nullptr;
    std::vector<engine::Weak<engine::GameObject>> markers;
    for (size_t k = 0; k < points.size(); ++k) {
        engine::GameObject* marker = engine::Runtime::Current().CreateObject(
            owner.gameObject().name + "Step" + std::to_string(k), parent);
        // Inside a level the point goes from the level's frame to the world; without one it is
        // taken as a world point.
        marker->transform().SetPosition(level ? level->transform().TransformPoint(points[k]) : points[k]);
        markers.emplace_back(marker);
    }
    return markers;
}

bool IsFlyable(const std::vector<engine::Weak<engine::GameObject>>& moveSteps, std::string_view kind,
               const engine::GameObject& owner) {
    bool complete = moveSteps.size() >= 2;
    // An empty weak reference counts as false, so one lost marker makes the whole route unfit.
    for (const auto& step : moveSteps) complete = complete && step;
    if (!complete) {
        engine::Log::Error(std::string(kind) + ": " + owner.name +
                           " needs two or more waypoints that exist, has " +
                           std::to_string(moveSteps.size()) + "; it stays where it is");
    }
    return complete;
}

}  // namespace EnemyRoute
