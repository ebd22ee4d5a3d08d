/*
 * Plays its own walk animation and answers a stomp by hurting the hero, unless it is already dead.
 */
#include "game/enemy/EnemyRuaGai.hpp"

#include "game/player/Player.hpp"

void EnemyRuaGai::Walk() {
    WalkWith("RuaGaiRun");
}

void EnemyRuaGai::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}
