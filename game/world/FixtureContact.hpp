#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"

namespace engine {
class Collider2D;
class Component;
class GameObject;
class Transform;
}  // namespace engine
class LevelEnemy;
class LevelHero;

// What every fixture asks before it acts: is the level being played, and who touched it.
namespace FixtureContact {

// The level of `fixture` is in GameState::PLAY: fixtures react and move only then.
bool GamePlaying(const engine::Component& fixture);
// The hero behind a collider tagged "Player", or nullptr.
LevelHero* Hero(const engine::Collider2D& other);
// The enemy behind a collider tagged "Enemy", or nullptr.
LevelEnemy* EnemyOf(const engine::Collider2D& other);

}  // namespace FixtureContact

// The waypoints a moving fixture shuttles between (a platform, a fireball).
namespace MoveSteps {

// The world positions of the waypoints: the markers' when there are any, else the points of the
// placement's polyline laid from `anchor` (where the object was placed: the polyline's first
// point). Empty, with a log line naming `who`, unless there are at least two, all there.
std::vector<engine::Vec3> Positions(const std::vector<engine::Weak<engine::GameObject>>& markers,
                                    const std::vector<engine::Vec3>& polyline, engine::Vec3 anchor,
                                    const engine::GameObject& who);
// Moves `mover` to waypoint `to` over the distance between waypoints `from` and `to` at `speed`
// (not from where the mover is), with the default ease.
engine::Tween Move(engine::Transform& mover, const std::vector<engine::Vec3>& steps, int from, int to, float speed);

}  // namespace MoveSteps
