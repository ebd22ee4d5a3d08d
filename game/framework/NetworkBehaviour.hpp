#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "game/framework/HandlerDeclarations.hpp"

// Base of the game's behaviours that may handle server messages by name: binds the message
// handlers its class declares when it starts and unbinds them when it is destroyed.
class NetworkBehaviour : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    void LoadMessageEvents();
    void ClearMessageEvents();

    // What this object bound for message names.
    std::map<std::string, EventHandler> eventDicInThis;

protected:
    virtual void DeclareMessageHandlers(HandlerDeclarations& /*declarations*/) {}
    EventManager::Owner BusOwner();
};
