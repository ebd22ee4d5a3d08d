#pragma once
// Brings in the JSON library: include this header from .cpp files only.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A stored record or a received message that cannot be read as it stands.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the members of one JSON object into typed fields. An absent member leaves its field as it
// is and an unknown member is ignored; a member of the wrong type, or a number outside the range
// of its field, throws JsonReadError naming the member.
class JsonReader {
public:
    using Json = nlohmann::ordered_json;
    // Records and messages are small; anything bigger is refused before parsing.
    static constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;
    // Deeper nesting than any record of the game has is refused while parsing.
    static constexpr int MAX_DEPTH = 16;

    // Parses a text holding one JSON object, or a JSON string whose content is the text of one.
    // Throws JsonReadError for anything else.
    static Json ParseObject(std::string_view text);

    // The object must outlive the reader.
    explicit JsonReader(const Json& object) : object_(object) {}

    void Read(std::string_view name, std::int32_t& field) const;
    void Read(std::string_view name, std::int64_t& field) const;
    void Read(std::string_view name, float& field) const;
    // A JSON string or null.
    void Read(std::string_view name, std::optional<std::string>& field) const;

    // A nested record (T::ReadFields(const JsonReader&)): null gives nothing, an object a record.
    template <typename T>
    void Read(std::string_view name, std::optional<T>& field) const {
        const Json* member = Find(name);
        if (!member) return;
        if (member->is_null()) {
            field.reset();
            return;
        }
        if (!member->is_object()) Fail(name, "an object or null");
        T record;
        record.ReadFields(JsonReader(*member));
        field = std::move(record);
    }

    // A list of nested records; null gives the empty list.
    template <typename T>
    void Read(std::string_view name, std::vector<T>& field) const {
        const Json* member = Find(name);
        if (!member) return;
        if (member->is_null()) {
            field.clear();
            return;
        }
        if (!member->is_array()) Fail(name, "an array or null");
        std::vector<T> records;
        records.reserve(member->size());
        for (const Json& element : *member) {
            if (!element.is_object()) Fail(name, "an array of objects");
            T record;
            record.ReadFields(JsonReader(element));
            records.push_back(std::move(record));
        }
        field = std::move(records);
    }

private:
    const Json* Find(std::string_view name) const;
    [[noreturn]] static void Fail(std::string_view name, std::string_view expected);
    const Json& object_;
};
