/*
 * Walks the crab under the sea's gravity in place of the land one, and starts its bubble routine
 * once it runs.
 */
#include "game/enemy/EnemyCua.hpp"

#include "game/enemy/EnemyBubbles.hpp"
#include "game/player/Player.hpp"

void EnemyCua::Walk() {
    if (died) return;
    WalkWith("EnemyCuaRun");
}

void EnemyCua::Run() {
    if (!RunAble()) return;
    Enemy::Run();
    // A routine left from an earlier run is stopped first, so two streams of bubbles do not rise
    // together.
    StopRoutine(bubbles);
    bubbles = StartRoutine(EnemyBubbles::Rise(*this, swimBubble));
}

void EnemyCua::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}

void EnemyCua::Move() {
    if (const LevelSession* session = Session()) MoveUnder(session->GravitySea());
}
