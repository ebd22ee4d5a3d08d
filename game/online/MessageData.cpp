/*
 * Converts between the message envelope and its text. Outgoing, the constructor turns the message
 * into body text and ToJson nests that text under the name. Incoming, Parse checks the name and
 * turns the body back into text, which leaves its members for the message class to interpret.
 */
#include "game/online/MessageData.hpp"

#include "engine/core/Log.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/online/MessageOut.hpp"

MessageData::MessageData(std::string name, const MessageOut& messageOut)
    : name(std::move(name)), body(messageOut.ToJson()) {}

std::string MessageData::ToJson() const {
    JsonWriter::Json envelope = JsonWriter::Json::object();
    envelope["name"] = name;
    try {
        // Parsing makes the body a nested value; assigning the text itself would send it as one
        // quoted string.
        envelope["body"] = JsonWriter::Json::parse(body);
    } catch (const JsonWriter::Json::exception& e) {
        throw JsonReadError(std::string("message body is not JSON: ") + e.what());
    }
    return JsonWriter::Text(envelope);
}

std::optional<MessageData> MessageData::Parse(std::string_view text) {
    try {
        const JsonReader::Json envelope = JsonReader::ParseObject(text);
        const auto name = envelope.find("name");
        if (name == envelope.end() || !name->is_string())
            throw JsonReadError("member \"name\" is not a string");
        MessageData data;
        data.name = name->get<std::string>();
        const auto body = envelope.find("body");
        // Without a body member the default text "null" stays.
        if (body != envelope.end()) data.body = JsonWriter::Text(*body);
        return data;
    } catch (const JsonReadError& e) {
        engine::Log::Error(std::string("MessageData: dropped a message envelope that cannot be read: ") +
                           e.what());
        return std::nullopt;
    }
}
