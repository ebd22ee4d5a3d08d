#pragma once
#include <map>
#include <string>

#include "engine/core/Math.hpp"
#include "game/framework/BaseEvent.hpp"
#include "game/framework/NetworkBehaviour.hpp"

// Base of the scenes, sprites, bricks, enemies, the hero, buttons and most level objects: binds
// the event handlers its class declares (after the message handlers) when it starts and unbinds
// them when it is destroyed. A derived class that has its own Start or OnDestroy calls the base's
// first, so its handlers are bound before its own start-up code runs.
class BaseBehaviour : public NetworkBehaviour {
public:
    void Start() override;
    void OnDestroy() override;

    void LoadEvents();
    void ClearEvents();
    // Pushes the event on the bus; this behaviour hears it too when it handles the name.
    void PushEvent(BaseEvent& baseEvent);
    // The world position of the first touch (or of the screen's lower-left corner with none),
    // through the main camera, with z = 1.
    engine::Vec3 GetTouchPos() const;

    // What this object bound for event names; NetworkBehaviour::eventDicInThis holds the message
    // bindings. A name of its own, so that neither map hides the other.
    std::map<std::string, EventHandler> eventHandlersInThis;

protected:
    virtual void DeclareEventHandlers(HandlerDeclarations& /*declarations*/) {}
};
