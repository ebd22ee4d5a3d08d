#include "game/data/JsonWriter.hpp"

#include <charconv>
#include <cstdlib>

void JsonWriter::Write(std::string_view name, std::int32_t value) {
    object_[std::string(name)] = value;
}

void JsonWriter::Write(std::string_view name, std::int64_t value) {
    object_[std::string(name)] = value;
}

void JsonWriter::Write(std::string_view name, float value) {
    // The shortest text of the float, widened through that text, so 0.1f is written as 0.1 and
    // not as the double nearest to the float.
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
    *end = '\0';
    object_[std::string(name)] = std::strtod(digits, nullptr);
}

void JsonWriter::Write(std::string_view name, const std::optional<std::string>& value) {
    if (value) {
        object_[std::string(name)] = *value;
    } else {
        object_[std::string(name)] = nullptr;
    }
}

std::string JsonWriter::Text() const {
    return Text(object_);
}

std::string JsonWriter::Text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
