/*
 * Binds the message handlers a class declares when it starts, unbinds them when it is destroyed,
 * and sends outgoing messages through a sender shared by the whole runtime. Incoming messages use
 * the same bus as the events, with this object as owner.
 */
#include "game/framework/NetworkBehaviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Weak.hpp"

void NetworkBehaviour::Start() { LoadMessageEvents(); }

NetworkBehaviour::RunState& NetworkBehaviour::Run() { return engine::Runtime::Current().State<RunState>(); }

void NetworkBehaviour::SendMessage(const MessageOut& messageOut) {
    // Without a sender the message is dropped with a warning; it is not queued for later.
    if (auto sender = Run().messageSender) {
        sender(messageOut);
        return;
    }
    engine::Log::Warning("NetworkBehaviour: the server link has not started; a message was not sent");
}

void NetworkBehaviour::OnDestroy() { ClearMessageEvents(); }

EventManager::Owner NetworkBehaviour::BusOwner() {
    engine::Weak<engine::Behaviour> self(static_cast<engine::Behaviour*>(this));
    // The check holds a weak reference, so it can still run after the behaviour is gone. The raw
    // pointer serves only as an identity to compare.
    return {this, [self] { return self.Get() && self.Get()->IsAlive(); }};
}

void NetworkBehaviour::LoadMessageEvents() {
    HandlerDeclarations declarations;
    DeclareMessageHandlers(declarations);
    for (auto& [name, handler] : declarations.items) {
        EventManager::AddEvent(name, BusOwner(), handler);
        eventDicInThis[name] = handler;
    }
}

void NetworkBehaviour::ClearMessageEvents() {
    // Removal goes by name and owner, so handlers of other objects under the same name stay bound.
    for (auto& entry : eventDicInThis) EventManager::RemoveEvent(entry.first, this);
}
