#pragma once
#include "game/framework/Singleton.hpp"

class MessageOut;

// The one real-time connection to the game server.
class ConnectionManager : public Singleton<ConnectionManager> {
public:
    void Init() override {}
    static void InitConnection();
    // Sends one message; never raises to its caller.
    static void SendMessage(const MessageOut& messageOut);
};
