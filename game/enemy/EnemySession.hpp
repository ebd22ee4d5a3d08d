#pragma once
#include "engine/core/Math.hpp"

namespace engine {
class Tween;
}
class Enemy;
class GamePauseEvent;
class LevelHero;

// What the swimming, flying, shooting and boss enemies and their shots read of their level's
// session beyond Enemy's own helpers.
namespace EnemySession {

// The hero of `enemy`'s level, in any state, or nullptr.
LevelHero* Hero(const Enemy& enemy);

// The pause rule for a kind's one tween: a playing tween pauses with the game, a stopped one
// plays again when the game resumes (Enemy::IsPausing, Enemy::IsResuming).
void FreezeTween(const Enemy& enemy, const GamePauseEvent& event, engine::Tween& tween);

// The y of a world point on the main camera's screen (pixels from the bottom); its world y
// without a camera, as Enemy::GetScreenPos.
float ScreenY(engine::Vec3 world);

}  // namespace EnemySession
