#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine
class Enemy;
class GameScene;
class Player;

// What every fixture asks before it acts: is the level being played, and who touched it.
namespace FixtureContact {

// The running level session, or nullptr outside a level.
GameScene* Game();
// A level is running and in GameState::PLAY: fixtures react and move only then.
bool GamePlaying();
// The hero behind a collider tagged "Player", or nullptr.
Player* Hero(const engine::Collider2D& other);
// The enemy behind a collider tagged "Enemy", or nullptr.
Enemy* EnemyOf(const engine::Collider2D& other);

}  // namespace FixtureContact

// The waypoint markers a moving fixture shuttles between (a platform, a fireball).
namespace MoveSteps {

// At least two markers, all of them there; logs what is wrong with `who`'s markers otherwise.
bool Usable(const std::vector<engine::Weak<engine::GameObject>>& steps, const engine::GameObject& who);
// The world position of marker `index`.
engine::Vec3 Position(const std::vector<engine::Weak<engine::GameObject>>& steps, int index);
// Moves `mover` to marker `to` over the distance between markers `from` and `to` at `speed`
// (not from where the mover is), with the default ease.
engine::Tween Move(engine::Transform& mover, const std::vector<engine::Weak<engine::GameObject>>& steps, int from,
                   int to, float speed);

}  // namespace MoveSteps
