#pragma once
#include <string>

// Ties an event class or a handler to an event name.
struct EventAttribute {
    std::string messageName;
    bool log = true;
};
