/*
 * Holds one stored value as a kind tag plus a slot for each kind, and converts it on request. The
 * factories set the tag together with its slot, and the As methods look at the tag first and give
 * nullopt when the value does not fit. The vector and colour conversions build on AsNumber, so
 * numeric strings and bools work inside them too.
 */
#include "engine/core/FieldValue.hpp"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace engine {

FieldValue FieldValue::Bool(bool v) {
    FieldValue f;
    f.kind_ = Kind::Bool;
    f.bool_ = v;
    return f;
}
FieldValue FieldValue::Number(double v) {
    FieldValue f;
    f.kind_ = Kind::Number;
    f.number_ = v;
    return f;
}
FieldValue FieldValue::String(std::string v) {
    FieldValue f;
    f.kind_ = Kind::String;
    f.string_ = std::move(v);
    return f;
}
FieldValue FieldValue::Array(std::vector<FieldValue> items) {
    FieldValue f;
    f.kind_ = Kind::Array;
    f.items_ = std::move(items);
    return f;
}
FieldValue FieldValue::Object(std::vector<std::pair<std::string, FieldValue>> members) {
    FieldValue f;
    f.kind_ = Kind::Object;
    f.members_ = std::move(members);
    return f;
}

std::optional<bool> FieldValue::AsBool() const {
    switch (kind_) {
        case Kind::Bool: return bool_;
        case Kind::Number: return number_ != 0;
        case Kind::String:
            if (string_ == "true" || string_ == "1") return true;
            if (string_ == "false" || string_ == "0") return false;
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<double> FieldValue::AsNumber() const {
    if (kind_ == Kind::Number) return number_;
    if (kind_ == Kind::Bool) return bool_ ? 1.0 : 0.0;
    if (kind_ == Kind::String && !string_.empty()) {
        char* end = nullptr;
        const double v = std::strtod(string_.c_str(), &end);
        // The whole text must be used up: "12" gives 12, while "12px" stops at the p and is
        // refused. strtod also reads "nan" and "inf", so a caller that casts to an integer has to
        // check the range first.
        if (end && *end == '\0') return v;
    }
    return std::nullopt;
}

std::optional<std::string> FieldValue::AsString() const {
    if (kind_ == Kind::String) return string_;
    if (kind_ == Kind::Number) {
        std::ostringstream out;
        // A default stream keeps six significant digits, so 0.5 becomes "0.5" but 1234567 becomes
        // "1.23457e+06".
        out << number_;
        return out.str();
    }
    if (kind_ == Kind::Bool) return std::string(bool_ ? "true" : "false");
    return std::nullopt;
}

std::optional<Vec3> FieldValue::AsVec3() const {
    auto num = [](const FieldValue* v) -> std::optional<float> {
        // An absent coordinate counts as 0, whereas one that is there but not numeric fails the
        // whole conversion. So [1, 2] gives (1, 2, 0) and {"y": 3} gives (0, 3, 0).
        if (!v) return 0.0f;
        auto n = v->AsNumber();
        return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
    };
    if (kind_ == Kind::Array && items_.size() >= 2 && items_.size() <= 3) {
        auto x = num(&items_[0]), y = num(&items_[1]), z = num(items_.size() > 2 ? &items_[2] : nullptr);
        if (x && y && z) return Vec3{*x, *y, *z};
    }
    if (kind_ == Kind::Object) {
        auto x = num(Get("x")), y = num(Get("y")), z = num(Get("z"));
        if (x && y && z) return Vec3{*x, *y, *z};
    }
    return std::nullopt;
}

std::optional<Color> FieldValue::AsColor() const {
    if (kind_ == Kind::Array && items_.size() >= 3 && items_.size() <= 4) {
        // Alpha stays 1 when only three items are given. The numbers are taken as they are,
        // without clamping to 0..1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < items_.size(); ++i) {
            auto n = items_[i].AsNumber();
            if (!n) return std::nullopt;
            c[i] = static_cast<float>(*n);
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (kind_ == Kind::String && (string_.size() == 7 || string_.size() == 9) && string_[0] == '#') {
        unsigned v[4] = {255, 255, 255, 255};
        // Each pass reads two hex digits after the '#': seven characters give three passes and
        // leave alpha at 255, nine give four. "#ff8000" yields 255, 128, 0, 255, which is divided
        // down to about (1, 0.5, 0, 1).
        for (size_t i = 0; i * 2 + 1 < string_.size(); ++i) {
            auto res = std::from_chars(string_.data() + 1 + i * 2, string_.data() + 3 + i * 2, v[i], 16);
            if (res.ec != std::errc()) return std::nullopt;
        }
        return Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    }
    return std::nullopt;
}

const FieldValue* FieldValue::Get(std::string_view name) const {
    // Members are searched in stored order, so the first of two with the same name is found. Other
    // kinds have no members and give nullptr.
    for (auto& [key, value] : members_) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::string FieldValue::Describe() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return bool_ ? "true" : "false";
        case Kind::Number: return *AsString();
        case Kind::String: return "\"" + string_ + "\"";
        case Kind::Array: return "an array of " + std::to_string(items_.size());
        case Kind::Object: return "an object";
    }
    return "?";
}

}  // namespace engine
