#include "game/framework/BaseBehaviour.hpp"


void BaseBehaviour::Start() {
    NetworkBehaviour::Start();
    LoadEvents();
}

void BaseBehaviour::OnDestroy() {
    NetworkBehaviour::OnDestroy();
    ClearEvents();
}

void BaseBehaviour::LoadEvents() {
    HandlerDeclarations declarations;
    DeclareEventHandlers(declarations);
    for (auto& [name, handler] : declarations.items) {
        EventManager::AddEvent(name, BusOwner(), handler);
        eventDicInThis[name] = handler;
    }
}

void BaseBehaviour::ClearEvents() {
    for (auto& entry : eventDicInThis) EventManager::RemoveEvent(entry.first, this);
}

void BaseBehaviour::PushEvent(BaseEvent& baseEvent) { EventManager::PushEvent(baseEvent.messageName, {&baseEvent}); }
