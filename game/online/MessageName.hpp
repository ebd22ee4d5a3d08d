/*
 * Lists protocol names as compile-time constants, once each by identifier and once together in ALL
 * for code that walks the list. The text of a constant equals its identifier. The prefixes follow
 * the message catalog, where CS_ classes are outgoing and SC_ classes are received.
 */
#pragma once
#include <array>

// Further names of the server's protocol that no message class of this client uses yet. A class
// made for one of them takes its name into MessageConst (a test holds the two lists apart).
struct MessageName {
    // Not the same name as CS_INIT_SESSION in MessageConst; the two must not be swapped.
    static constexpr const char* CS_INIT = "CS_INIT";
    static constexpr const char* SC_INIT = "SC_INIT";
    static constexpr const char* CS_ACTIVE_USER = "CS_ACTIVE_USER";
    static constexpr const char* SC_ACTIVE_USER = "SC_ACTIVE_USER";
    static constexpr const char* CS_UPDATE_PARAM = "CS_UPDATE_PARAM";
    static constexpr const char* SC_UPDATE_PARAM = "SC_UPDATE_PARAM";
    static constexpr const char* CS_GET_TOP_RANK = "CS_GET_TOP_RANK";
    static constexpr const char* SC_GET_TOP_RANK = "SC_GET_TOP_RANK";
    static constexpr const char* CS_GET_MY_RANK = "CS_GET_MY_RANK";
    static constexpr const char* SC_GET_MY_RANK = "SC_GET_MY_RANK";
    // Has no SC_ counterpart in this list, just as SC_LOCAL_UPDATE_COIN has no CS_ one.
    static constexpr const char* CS_USER_LOG = "CS_USER_LOG";
    static constexpr const char* SC_LOCAL_UPDATE_COIN = "SC_LOCAL_UPDATE_COIN";
    static constexpr const char* CS_JOIN_ROOM = "CS_JOIN_ROOM";
    static constexpr const char* SC_JOIN_ROOM = "SC_JOIN_ROOM";
    static constexpr const char* SC_JOIN_ROOM_NOTIFY = "SC_JOIN_ROOM_NOTIFY";
    static constexpr const char* CS_LEAVE_ROOM = "CS_LEAVE_ROOM";
    static constexpr const char* SC_LEAVE_ROOM = "SC_LEAVE_ROOM";
    static constexpr const char* SC_LEAVE_ROOM_NOTIFY = "SC_LEAVE_ROOM_NOTIFY";
    // Its SC_ counterpart here is the _NOTIFY name alone, while joining and leaving a room have
    // both a plain SC_ name and a _NOTIFY one.
    static constexpr const char* CS_BROADCAST_ROOM = "CS_BROADCAST_ROOM";
    static constexpr const char* SC_BROADCAST_ROOM_NOTIFY = "SC_BROADCAST_ROOM_NOTIFY";
    static constexpr const char* CS_FINISH_ACTION_ROOM = "CS_FINISH_ACTION_ROOM";
    static constexpr const char* SC_FINISH_ACTION_ROOM_NOTIFY = "SC_FINISH_ACTION_ROOM_NOTIFY";
    static constexpr const char* CS_BLOCK_JOIN_ROOM = "CS_BLOCK_JOIN_ROOM";
    static constexpr const char* SC_BLOCK_JOIN_ROOM = "SC_BLOCK_JOIN_ROOM";
    static constexpr const char* CS_GET_RANDOM_BOT = "CS_GET_RANDOM_BOT";
    static constexpr const char* SC_GET_RANDOM_BOT = "SC_GET_RANDOM_BOT";
    static constexpr const char* CS_UPDATE_ELO = "CS_UPDATE_ELO";
    static constexpr const char* SC_UPDATE_ELO = "SC_UPDATE_ELO";

    // The size is written by hand and must follow the list: a 29th entry would not compile, while
    // removing one and keeping 28 would leave a null pointer at the end. Moving a CS_ and SC_ pair
    // to MessageConst therefore means deleting both here and lowering the size to 26.
    static constexpr std::array<const char*, 28> ALL{
        CS_INIT,         SC_INIT,         CS_ACTIVE_USER,        SC_ACTIVE_USER,
        CS_UPDATE_PARAM, SC_UPDATE_PARAM, CS_GET_TOP_RANK,       SC_GET_TOP_RANK,
        CS_GET_MY_RANK,  SC_GET_MY_RANK,  CS_USER_LOG,           SC_LOCAL_UPDATE_COIN,
        CS_JOIN_ROOM,    SC_JOIN_ROOM,    SC_JOIN_ROOM_NOTIFY,   CS_LEAVE_ROOM,
        SC_LEAVE_ROOM,   SC_LEAVE_ROOM_NOTIFY, CS_BROADCAST_ROOM, SC_BROADCAST_ROOM_NOTIFY,
        CS_FINISH_ACTION_ROOM, SC_FINISH_ACTION_ROOM_NOTIFY, CS_BLOCK_JOIN_ROOM, SC_BLOCK_JOIN_ROOM,
        CS_GET_RANDOM_BOT, SC_GET_RANDOM_BOT, CS_UPDATE_ELO,    SC_UPDATE_ELO,
    };
};
