#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "game/framework/HandlerDeclarations.hpp"

class MessageOut;

// Base of the game's behaviours that may handle server messages by name: binds the message
// handlers its class declares when it starts and unbinds them when it is destroyed.
class NetworkBehaviour : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    // Hands the message to the server link's send operation (a message sent before the link has
    // started is logged and dropped, as one sent while it is not connected).
    void SendMessage(const MessageOut& messageOut);
    void LoadMessageEvents();
    void ClearMessageEvents();

    // The run's send operation: the server link puts its own here when it starts.
    struct RunState {
        void (*messageSender)(const MessageOut& messageOut) = nullptr;
    };
    static RunState& Run();

    // What this object bound for message names.
    std::map<std::string, EventHandler> eventDicInThis;

protected:
    virtual void DeclareMessageHandlers(HandlerDeclarations& /*declarations*/) {}
    EventManager::Owner BusOwner();
};
