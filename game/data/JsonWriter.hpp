#pragma once
// Brings in the JSON library: include this header from .cpp files only.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds one JSON object member by member, in the order of the calls, and writes it as compact
// text. Strings that are null are written as null, never left out.
class JsonWriter {
public:
    using Json = nlohmann::ordered_json;

    void Write(std::string_view name, std::int32_t value);
    void Write(std::string_view name, std::int64_t value);
    // Always with a decimal point and in the shortest form that reads back as the same float:
    // 100 as 100.0, 99.5 as 99.5.
    void Write(std::string_view name, float value);
    void Write(std::string_view name, const std::optional<std::string>& value);

    // A nested record (T::WriteFields(JsonWriter&) const), or null.
    template <typename T>
    void Write(std::string_view name, const std::optional<T>& value) {
        if (!value) {
            object_[std::string(name)] = nullptr;
            return;
        }
        JsonWriter nested;
        value->WriteFields(nested);
        object_[std::string(name)] = std::move(nested.object_);
    }

    template <typename T>
    void Write(std::string_view name, const std::vector<T>& values) {
        Json list = Json::array();
        for (const T& value : values) {
            JsonWriter nested;
            value.WriteFields(nested);
            list.push_back(std::move(nested.object_));
        }
        object_[std::string(name)] = std::move(list);
    }

    const Json& object() const { return object_; }
    std::string Text() const;
    // Compact text of any value; text that is not UTF-8 is written with replacement characters.
    static std::string Text(const Json& value);

private:
    Json object_ = Json::object();
};
