#pragma once

// The level session's state; level objects move, collide and count only in PLAY.
enum class GameState { READY = 1, PLAY = 2, PAUSE = 3, GAME_OVER = 4, WIN = 5 };
