#pragma once

// The names of the messages this client sends and receives.
struct MessageConst {
    static constexpr const char* CS_INIT_SESSION = "CS_INIT_SESSION";
    static constexpr const char* SC_INIT_SESSION = "SC_INIT_SESSION";
    static constexpr const char* CS_SAVE_PLAYER_INFO = "CS_SAVE_PLAYER_INFO";
    static constexpr const char* SC_SAVE_PLAYER_INFO = "SC_SAVE_PLAYER_INFO";
    static constexpr const char* CS_GET_LEADER_BOARD = "CS_GET_LEADER_BOARD";
    static constexpr const char* SC_GET_LEADER_BOARD = "SC_GET_LEADER_BOARD";
};
