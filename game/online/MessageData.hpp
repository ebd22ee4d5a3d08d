#pragma once
#include <optional>
#include <string>
#include <string_view>

class MessageOut;

// The envelope every message travels in: {"name":...,"body":...}.
class MessageData {
public:
    std::string name;
    // The JSON text of the body: outgoing, the message's object; incoming, the value as received
    // (a JSON object, or a JSON string holding one), "null" when the envelope has none.
    std::string body = "null";

    MessageData() = default;
    MessageData(std::string name, const MessageOut& messageOut);

    // Compact text, name first. Throws JsonReadError when body is not JSON text.
    std::string ToJson() const;
    // Reads an envelope given as the text of a JSON object or as a JSON string holding that text.
    // An envelope that cannot be read, or whose name is not a string, is logged and gives nothing.
    static std::optional<MessageData> Parse(std::string_view text);
};
