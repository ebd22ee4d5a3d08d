#pragma once
#include <string>

#include "game/framework/EventObject.hpp"
#include "game/online/MessageAttribute.hpp"

// Base of every server message. A message knows its name and log flag from the declaration of
// its own class (a static DECLARATION that the constructor hands here); neither is part of the
// message's JSON form. A class without a declaration has an empty name and false.
class MessageBase : public EventObject {
public:
    std::string messageName;
    bool log = false;

protected:
    MessageBase() = default;
    explicit MessageBase(const MessageAttribute& declared)
        : messageName(declared.messageName), log(declared.log) {}
    MessageBase(const MessageBase&) = default;
    MessageBase& operator=(const MessageBase&) = default;
};
