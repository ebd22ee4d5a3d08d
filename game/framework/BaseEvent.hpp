#pragma once
#include <string>

#include "game/framework/EventAttribute.hpp"
#include "game/framework/EventObject.hpp"

// Base of the game's events. An event takes its name and log flag from the declaration of its own
// class; a class without one has an empty name, and pushing it reaches nobody.
class BaseEvent : public EventObject {
public:
    std::string messageName;
    bool log = false;

protected:
    BaseEvent() = default;
    explicit BaseEvent(const EventAttribute& declared) : messageName(declared.messageName), log(declared.log) {}
};
