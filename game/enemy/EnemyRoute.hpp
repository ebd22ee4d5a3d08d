#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The shuttle along waypoint markers that the fish, the flying enemy and the bosses fly:
// 0, 1, ..., last, ..., 1, 0, 1, ...
namespace EnemyRoute {

// One leg of the route: the tween under way, the waypoint it ends at, and whether it goes right.
struct Leg {
    engine::Tween tween;
    int next = 0;
    bool rightward = false;
};
// Where a mover follows its markers: their world positions, or their local positions (the mover
// and its markers then share a parent and move with it).
enum class Frame { WORLD, LOCAL };

// Starts the leg from waypoint `stepIndex` to the next one, `moveStepDirect` turned back at the
// two ends first, at `speed` units per second
// with the default ease; nullopt when a marker of the leg no longer exists.
std::optional<Leg> StartLeg(engine::Transform& mover,
                            const std::vector<engine::Weak<engine::GameObject>>& moveSteps, int stepIndex,
                            int& moveStepDirect, float speed, Frame frame);

// Marker objects, beside `owner` under its parent, for route points given in the level's frame
// (the points of a polyline drawn with the enemy's class); world points outside a level.
std::vector<engine::Weak<engine::GameObject>> MakeMarkers(engine::Transform& owner,
                                                          const std::vector<engine::Vec3>& points);

// The route has at least two markers and all of them still exist; otherwise logs why, naming the
// kind and the object, and the enemy stays where it is.
bool IsFlyable(const std::vector<engine::Weak<engine::GameObject>>& moveSteps, std::string_view kind,
               const engine::GameObject& owner);

}  // namespace EnemyRoute
