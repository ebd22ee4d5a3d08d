#pragma once

class Enemy;

// The fall of a dead enemy that does not walk (fish, flyers, bosses): its routines stop, it falls
// under the level gravity through everything, and it is removed once its screen y is below
// `removeBelowScreenY`.
namespace EnemyFall {

void Step(Enemy& enemy, float removeBelowScreenY = 0);

}  // namespace EnemyFall
