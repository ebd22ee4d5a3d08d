#pragma once

// The names of the game's events.
struct EventConst {
    static constexpr const char* UPDATE_COIN = "UPDATE_COIN";
    static constexpr const char* UPDATE_BUY = "UPDATE_BUY";
    static constexpr const char* SHOW_HIDDEN_BLOCK = "SHOW_HIDDEN_BLOCK";
    static constexpr const char* GAME_PAUSE = "GAME_PAUSE";
};
