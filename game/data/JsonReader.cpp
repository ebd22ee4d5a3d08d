/*
 * Turns JSON text into an object and copies its members into typed fields. ParseObject checks
 * size, depth and shape; each Read then looks its member up through Find, checks it and assigns
 * the field last, so a refused member leaves its field unchanged. Refusals are thrown as
 * JsonReadError.
 */
#include "game/data/JsonReader.hpp"

#include <cmath>
#include <limits>

JsonReader::Json JsonReader::ParseObject(std::string_view text) {
    if (text.size() > MAX_TEXT_BYTES) {
        throw JsonReadError("JSON text of " + std::to_string(text.size()) + " bytes is too long");
    }
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        // JsonReadError does not derive from Json::exception, so it passes the catch below with
        // its own message.
        if (depth > MAX_DEPTH) throw JsonReadError("JSON text is nested too deeply");
        return true;
    };
    Json value;
    try {
        value = Json::parse(text.begin(), text.end(), limitDepth);
        // A peer may send the object as the text of a JSON string.
        if (value.is_string()) {
            const std::string& inner = value.get_ref<const std::string&>();
            // Unwrapped once only: a string inside the string fails the object check below. inner
            // refers into value, which is replaced only after the parse has finished reading it.
            value = Json::parse(inner.begin(), inner.end(), limitDepth);
        }
    } catch (const Json::exception& e) {
        throw JsonReadError(std::string("malformed JSON: ") + e.what());
    }
    if (!value.is_object()) throw JsonReadError("JSON text is not an object");
    return value;
}

const JsonReader::Json* JsonReader::Find(std::string_view name) const {
    auto found = object_.find(std::string(name));
    return found == object_.end() ? nullptr : &*found;
}

void JsonReader::Fail(std::string_view name, std::string_view expected) {
    throw JsonReadError("member \"" + std::string(name) + "\" is not " + std::string(expected));
}

void JsonReader::Read(std::string_view name, std::int64_t& field) const {
    const Json* member = Find(name);
    if (!member) return;
    if (member->is_number_unsigned()) {
        const auto value = member->get<std::uint64_t>();
        // The library holds parsed non-negative integers as unsigned. 9223372036854775808 is one
        // above the limit and would turn negative in the cast.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(name, "a signed 64-bit integer");
        }
        field = static_cast<std::int64_t>(value);
        return;
    }
    // A number written with a fraction, even 3.0, is held as floating point and refused here.
    if (!member->is_number_integer()) Fail(name, "an integer");
    field = member->get<std::int64_t>();
}

void JsonReader::Read(std::string_view name, std::int32_t& field) const {
    // Starting from the field's own value lets an absent member pass the range check and write
    // back what was there. 3000000000 passes the 64-bit read but fails the check below.
    std::int64_t wide = field;
    Read(name, wide);
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        Fail(name, "a signed 32-bit integer");
    }
    field = static_cast<std::int32_t>(wide);
}

void JsonReader::Read(std::string_view name, float& field) const {
    const Json* member = Find(name);
    if (!member) return;
    if (!member->is_number()) Fail(name, "a number");
    const double value = member->get<double>();
    // Checked as a double, because converting a value such as 1e39 to float has no defined result.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail(name, "a number within the range of a float");
    }
    field = static_cast<float>(value);
}

void JsonReader::Read(std::string_view name, std::optional<std::string>& field) const {
    const Json* member = Find(name);
    if (!member) return;
    if (member->is_null()) {
        field.reset();
        return;
    }
    if (!member->is_string()) Fail(name, "a string or null");
    field = member->get<std::string>();
}
