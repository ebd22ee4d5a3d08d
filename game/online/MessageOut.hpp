#pragma once
#include <string>

#include "game/online/MessageBase.hpp"

class JsonWriter;

// A message the client sends. Its body is the JSON object of the concrete class's public fields,
// in the order they are declared.
class MessageOut : public MessageBase {
public:
    // The compact JSON text of the body.
    std::string ToJson() const;
    virtual void WriteFields(JsonWriter& writer) const = 0;

protected:
    using MessageBase::MessageBase;
};
