#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/online/MessageBase.hpp"

class JsonReader;
class JsonWriter;
class MessageOut;

// A message the server sends. Beside its own fields every received message carries the
// protocol's common members.
class MessageIn : public MessageBase {
public:
    // 0 means success.
    std::int32_t status = 0;
    std::optional<std::string> msg;
    // The protocol's token; read, never used by the client.
    std::optional<std::string> accessToken;

    // The message's own effect on the client; the base has none.
    virtual void Execute() {}
    bool IsSuccess() const { return status == 0; }
    // For replies from within Execute.
    void SendMessage(const MessageOut& messageOut);
    // Puts the message on the event bus under its own name, itself as the single datum.
    void PushEventThis();

    // Reads the body, given as the text of a JSON object or as a JSON string holding that text.
    // Members that are absent keep their defaults and unknown ones are ignored. A body that cannot
    // be read (malformed, too long, a member of the wrong type or out of range) is logged and
    // false is returned; the message must then be dropped.
    bool ReadJson(std::string_view body);
    // The message's own fields, then status, msg and accessToken, as compact JSON text.
    std::string ToJson() const;
    // ToJson for the debug log: the token is masked, so it never lands in a log file.
    std::string ToLogText() const;

    virtual void ReadFields(const JsonReader& /*reader*/) {}
    virtual void WriteFields(JsonWriter& /*writer*/) const {}

protected:
    using MessageBase::MessageBase;
};
