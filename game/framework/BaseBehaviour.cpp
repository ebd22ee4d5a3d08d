/*
 * Collects the handlers a class declares, binds them on the event bus under this object's identity
 * and records their names, so that destruction can unbind the same ones. Messages are bound before
 * events because the base's Start runs first.
 */
#include "game/framework/BaseBehaviour.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"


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
        // Recorded only after the bus accepted it. A name declared twice, or already bound as a
        // message by this object, throws before this point.
        eventHandlersInThis[name] = handler;
    }
}

void BaseBehaviour::ClearEvents() {
    for (auto& entry : eventHandlersInThis) EventManager::RemoveEvent(entry.first, this);
}

// Handlers run before this returns, so the event may be a local of the caller.
void BaseBehaviour::PushEvent(BaseEvent& baseEvent) { EventManager::PushEvent(baseEvent.messageName, {&baseEvent}); }

engine::Vec3 BaseBehaviour::GetTouchPos() const {
    const engine::Vec2 screen = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Vec2{};
    engine::Vec3 world{screen.x, screen.y, 0};
    if (const engine::Camera* camera = engine::Camera::main()) world = camera->ScreenToWorldPoint(world);
    world.z = 1;
    return world;
}
