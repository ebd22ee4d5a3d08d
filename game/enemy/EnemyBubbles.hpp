#pragma once
#include <string>

#include "engine/core/Routine.hpp"

class Enemy;

// The bubbles an enemy under water gives off while it lives: every 0.3 to 0.9 s one bubble from
// the template at `bubblePath`, beside the enemy under its parent, 1 to 1.5 times its size. The
// enemy starts them when it runs: asleep (not yet woken by the camera) it makes none.
namespace EnemyBubbles {

// A routine for `enemy` to own (StartRoutine), so it ends with it.
engine::Routine Rise(Enemy& enemy, std::string bubblePath);

}  // namespace EnemyBubbles
