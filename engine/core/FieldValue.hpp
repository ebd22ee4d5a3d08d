#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// A value read from a stored object tree or a level file, before it is set into a field:
// null, bool, number, string, array or object. Kept free of any JSON library so that component
// registrations can include it cheaply.
class FieldValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    FieldValue() = default;
    static FieldValue Bool(bool v);
    static FieldValue Number(double v);
    static FieldValue String(std::string v);
    static FieldValue Array(std::vector<FieldValue> items);
    static FieldValue Object(std::vector<std::pair<std::string, FieldValue>> members);

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // Conversions succeed only for a value of a fitting kind ("true"/"1" strings and numbers count
    // as bools, numeric strings as numbers, since level editors store properties as text too).
    std::optional<bool> AsBool() const;
    std::optional<double> AsNumber() const;
    std::optional<std::string> AsString() const;
    // [x, y(, z)] or {"x":..,"y":..(,"z":..)}
    std::optional<Vec3> AsVec3() const;
    // [r, g, b(, a)] in 0..1, or "#rrggbb(aa)"
    std::optional<Color> AsColor() const;

    const std::vector<FieldValue>& items() const { return items_; }
    const std::vector<std::pair<std::string, FieldValue>>& members() const { return members_; }
    // The member with this name, or nullptr.
    const FieldValue* Get(std::string_view name) const;
    std::string Describe() const;  // a short text for log lines

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<FieldValue> items_;
    std::vector<std::pair<std::string, FieldValue>> members_;
};

}  // namespace engine
