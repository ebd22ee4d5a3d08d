#pragma once

// Anything that travels on the event bus: the game's events and the server's messages.
class EventObject {
public:
    virtual ~EventObject() = default;
};
