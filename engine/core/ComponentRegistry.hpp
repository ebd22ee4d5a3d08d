#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/FieldValue.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Weak.hpp"

namespace engine {

class Behaviour;

// Turns a reference written in a stored tree or level file ({"ref": id}, or a level object id)
// into the object it names, within the tree being built. Logs and gives nullptr when missing.
class ObjectLinker {
public:
    virtual ~ObjectLinker() = default;
    virtual GameObject* Resolve(const FieldValue& reference) = 0;
};

namespace fields {
// Sets a field of type M from a stored value; false when the value does not fit the type.
template <typename M>
struct Convert;

// Whether an integer type holds the number once truncated; NaN and out-of-range values would
// make the cast undefined, so fields refuse them.
template <typename I>
bool Fits(double n) {
    return n > static_cast<double>(std::numeric_limits<I>::lowest()) - 1.0 &&
           n < static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
}

template <>
struct Convert<bool> {
    static bool Set(bool& m, const FieldValue& v, ObjectLinker&) {
        auto b = v.AsBool();
        if (b) m = *b;
        return b.has_value();
    }
};
template <typename M>
    requires(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
struct Convert<M> {
    static bool Set(M& m, const FieldValue& v, ObjectLinker&) {
        auto n = v.AsNumber();
        if constexpr (std::is_integral_v<M>) {
            if (n && !Fits<M>(*n)) return false;
        }
        if (n) m = static_cast<M>(*n);
        return n.has_value();
    }
};
template <typename M>
    requires std::is_enum_v<M>
struct Convert<M> {
    static bool Set(M& m, const FieldValue& v, ObjectLinker&) {
        auto n = v.AsNumber();
        if (n && !Fits<std::underlying_type_t<M>>(*n)) return false;
        if (n) m = static_cast<M>(static_cast<std::underlying_type_t<M>>(*n));
        return n.has_value();
    }
};
template <>
struct Convert<std::string> {
    static bool Set(std::string& m, const FieldValue& v, ObjectLinker&) {
        auto s = v.AsString();
        if (s) m = *s;
        return s.has_value() || v.IsNull();
    }
};
template <>
struct Convert<Vec3> {
    static bool Set(Vec3& m, const FieldValue& v, ObjectLinker&) {
        auto p = v.AsVec3();
        if (p) m = *p;
        return p.has_value();
    }
};
template <>
struct Convert<Vec2> {
    static bool Set(Vec2& m, const FieldValue& v, ObjectLinker&) {
        auto p = v.AsVec3();
        if (p) m = p->XY();
        return p.has_value();
    }
};
template <>
struct Convert<Color> {
    static bool Set(Color& m, const FieldValue& v, ObjectLinker&) {
        auto c = v.AsColor();
        if (c) m = *c;
        return c.has_value();
    }
};
template <>
struct Convert<Weak<GameObject>> {
    static bool Set(Weak<GameObject>& m, const FieldValue& v, ObjectLinker& linker) {
        if (v.IsNull()) {
            m.Reset();
            return true;
        }
        m = linker.Resolve(v);
        return true;  // a missing target was already logged by the linker
    }
};
template <typename C>
    requires std::is_base_of_v<Component, C>
struct Convert<Weak<C>> {
    static bool Set(Weak<C>& m, const FieldValue& v, ObjectLinker& linker) {
        GameObject* o = v.IsNull() ? nullptr : linker.Resolve(v);
        m = o ? o->GetComponent<C>() : nullptr;
        return true;
    }
};
template <typename E>
struct Convert<std::vector<E>> {
    static bool Set(std::vector<E>& m, const FieldValue& v, ObjectLinker& linker) {
        if (!v.IsArray()) return false;
        std::vector<E> out(v.items().size());
        for (size_t i = 0; i < out.size(); ++i) {
            if (!Convert<E>::Set(out[i], v.items()[i], linker)) return false;
        }
        m = std::move(out);
        return true;
    }
};

// What kind of value a field holds, for the level editor's property types.
enum class FieldKind { Bool, Int, Float, String, Color, Object, Vector, List, Custom };

template <typename M>
struct Describe {
    static constexpr FieldKind KIND = FieldKind::Custom;
    static FieldValue Get(const M&) { return {}; }
};
template <>
struct Describe<bool> {
    static constexpr FieldKind KIND = FieldKind::Bool;
    static FieldValue Get(bool m) { return FieldValue::Bool(m); }
};
template <typename M>
    requires((std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) || std::is_enum_v<M>)
struct Describe<M> {
    static constexpr FieldKind KIND =
        std::is_floating_point_v<M> ? FieldKind::Float : FieldKind::Int;
    static FieldValue Get(M m) { return FieldValue::Number(static_cast<double>(m)); }
};
template <>
struct Describe<std::string> {
    static constexpr FieldKind KIND = FieldKind::String;
    static FieldValue Get(const std::string& m) { return FieldValue::String(m); }
};
template <>
struct Describe<Vec3> {
    static constexpr FieldKind KIND = FieldKind::Vector;
    static FieldValue Get(const Vec3& m) {
        return FieldValue::Array({FieldValue::Number(m.x), FieldValue::Number(m.y), FieldValue::Number(m.z)});
    }
};
template <>
struct Describe<Vec2> {
    static constexpr FieldKind KIND = FieldKind::Vector;
    static FieldValue Get(const Vec2& m) { return FieldValue::Array({FieldValue::Number(m.x), FieldValue::Number(m.y)}); }
};
template <>
struct Describe<Color> {
    static constexpr FieldKind KIND = FieldKind::Color;
    static FieldValue Get(const Color& m) {
        return FieldValue::Array(
            {FieldValue::Number(m.r), FieldValue::Number(m.g), FieldValue::Number(m.b), FieldValue::Number(m.a)});
    }
};
template <typename C>
struct Describe<Weak<C>> {
    static constexpr FieldKind KIND = FieldKind::Object;
    static FieldValue Get(const Weak<C>&) { return {}; }  // a link has no default but none
};
template <typename E>
struct Describe<std::vector<E>> {
    static constexpr FieldKind KIND = FieldKind::List;
    static FieldValue Get(const std::vector<E>& m) {
        std::vector<FieldValue> items;
        for (const E& e : m) items.push_back(Describe<E>::Get(e));
        return FieldValue::Array(std::move(items));
    }
};
}  // namespace fields

// The name-keyed factory of every component a stored tree or a level file can name. Registering
// a name twice throws std::logic_error; a kind is one registration with its settable fields:
//
//   registry.Register<BrickCoin>("BrickCoin").Field("numCoin", &BrickCoin::numCoin);
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    // Sets one field; false when the stored value does not fit.
    using Setter = std::function<bool(Component&, const FieldValue&, ObjectLinker&)>;

    // What a field is, for tools that describe the kinds (the level editor's types): its kind
    // and, for fields registered by member, how to read its value from a component.
    struct FieldDescription {
        fields::FieldKind kind = fields::FieldKind::Custom;
        std::function<FieldValue(const Component&)> read;
    };

    struct TypeInfo {
        std::string name;
        const std::type_info* type = nullptr;
        Factory make;
        std::map<std::string, Setter, std::less<>> fields;
        std::map<std::string, FieldDescription, std::less<>> descriptions;
        const TypeInfo* base = nullptr;  // fields of the base kind are settable too
        const Setter* FindField(std::string_view field) const;
    };

    template <typename T>
    class Builder {
    public:
        Builder(TypeInfo& info, ComponentRegistry& registry) : info_(info), registry_(registry) {}
        template <typename Owner, typename M>
        Builder& Field(const std::string& name, M Owner::*member) {
            static_assert(std::is_base_of_v<Owner, T>);
            info_.fields[name] = [member](Component& c, const FieldValue& v, ObjectLinker& linker) {
                return fields::Convert<M>::Set(static_cast<T&>(c).*member, v, linker);
            };
            info_.descriptions[name] = {fields::Describe<M>::KIND, [member](const Component& c) {
                                            return fields::Describe<M>::Get(static_cast<const T&>(c).*member);
                                        }};
            return *this;
        }
        // A field with its own setting code.
        Builder& Setter(const std::string& name, std::function<bool(T&, const FieldValue&, ObjectLinker&)> set) {
            info_.fields[name] = [set](Component& c, const FieldValue& v, ObjectLinker& linker) {
                return set(static_cast<T&>(c), v, linker);
            };
            info_.descriptions[name] = {};
            return *this;
        }
        // Takes over the fields registered for a base kind.
        Builder& Base(std::string_view baseName) {
            info_.base = registry_.Find(baseName);
            return *this;
        }

    private:
        TypeInfo& info_;
        ComponentRegistry& registry_;
    };

    template <typename T>
    Builder<T> Register(const std::string& name) {
        TypeInfo& info = Add(name, typeid(T), [] {
            auto made = std::make_unique<T>();
            if constexpr (std::is_base_of_v<Behaviour, T>) T::LearnFrameSteps(*made);
            return std::unique_ptr<Component>(std::move(made));
        });
        return Builder<T>(info, *this);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByType(const std::type_info& type) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

    // The registry that stored trees and levels use.
    static ComponentRegistry& Global();

private:
    TypeInfo& Add(const std::string& name, const std::type_info& type, Factory make);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::string, const TypeInfo*> byType_;
};

}  // namespace engine
