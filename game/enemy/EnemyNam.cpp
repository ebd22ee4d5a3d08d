/*
 * Ends a stomp in the shared SquashDie with the NamDie state.
 */
#include "game/enemy/EnemyNam.hpp"

void EnemyNam::PlayerJumpOnTop(Player&) {
    SquashDie("NamDie");
}
