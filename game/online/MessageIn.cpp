/*
 * Gives received messages their shared behaviour: reading the body, writing it back as text,
 * replying and going on the event bus. The subclass handles its own members through ReadFields and
 * WriteFields, and the common three are added here. Both text forms share one writer and differ in
 * the token alone.
 */
#include "game/online/MessageIn.hpp"

#include "engine/core/Log.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/framework/EventManager.hpp"
#include "game/online/ConnectionManager.hpp"

void MessageIn::SendMessage(const MessageOut& messageOut) {
    ConnectionManager::SendMessage(messageOut);
}

void MessageIn::PushEventThis() {
    // The datum is a pointer to this message, so the message must stay alive while a handler uses
    // it.
    EventManager::PushEvent(messageName, EventArgs{this});
}

bool MessageIn::ReadJson(std::string_view body) {
    try {
        const JsonReader::Json object = JsonReader::ParseObject(body);
        const JsonReader reader(object);
        // A failure further down leaves the members read so far changed, which is why a false
        // result means dropping the message.
        ReadFields(reader);
        reader.Read("status", status);
        reader.Read("msg", msg);
        reader.Read("accessToken", accessToken);
        return true;
    } catch (const JsonReadError& e) {
        engine::Log::Error("MessageIn: dropped " + messageName + ", its body cannot be read: " + e.what());
        return false;
    }
}

namespace {
std::string WriteWithToken(const MessageIn& message, const std::optional<std::string>& token) {
    JsonWriter writer;
    message.WriteFields(writer);
    writer.Write("status", message.status);
    writer.Write("msg", message.msg);
    writer.Write("accessToken", token);
    return writer.Text();
}
}  // namespace

std::string MessageIn::ToJson() const {
    return WriteWithToken(*this, accessToken);
}

std::string MessageIn::ToLogText() const {
    return WriteWithToken(*this, accessToken ? std::optional<std::string>("***") : std::nullopt);
}
