#pragma once
#include "engine/core/Math.hpp"

namespace engine {
class Tween;
}
class GamePauseEvent;
class GameScene;
class Player;

// How the swimming, flying, shooting and boss enemies and their shots read the level session.
namespace EnemySession {

// The session while it is in GameState::PLAY (level objects move, collide and count only then),
// else nullptr.
GameScene* Playing();
// The session's hero, in any state, or nullptr.
Player* Hero();

// The pause rule: GAME_PAUSE arrives before the session's state changes, so a pause is an event
// with `pause` set during PLAY and a resume one with `pause` cleared during PAUSE; every other
// combination is neither.
bool IsPausing(const GamePauseEvent& event);
bool IsResuming(const GamePauseEvent& event);
// Pauses a playing tween on a pause and plays a stopped one on a resume.
void FreezeTween(const GamePauseEvent& event, engine::Tween& tween);

// The y of a world point on the main camera's screen (pixels from the bottom); 0 without a camera.
float ScreenY(engine::Vec3 world);

}  // namespace EnemySession
