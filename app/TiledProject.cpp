/*
 * Turns the level object templates and the component registry into the files of a Tiled project.
 * Describe builds each registered template in the current runtime, reads the fields of the
 * component named like it and destroys the object again; Files renders those types as text in
 * memory, and Write puts that text on disk. Defaults travel as strings from PropertyOf onwards,
 * and Files parses them back into numbers and booleans only for the project's JSON.
 */
#include "app/TiledProject.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"

namespace {
using engine::FieldValue;
using engine::fields::FieldKind;

constexpr const char* TEMPLATE_PREFIX = "Prefabs/LevelObjects/";

// Whole numbers below 1e15 print without a point or exponent, so 3.0 gives "3". Others are
// narrowed to float first to get the shortest text: 0.1f widened to double gives "0.1", not
// "0.10000000149".
std::string Number(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<float>(v));
    return error == std::errc() ? std::string(text, end) : "0";
}

// A list or a vector as the levels write it: "2.5,0".
std::string Joined(const FieldValue& v) {
    if (v.IsNumber()) return Number(*v.AsNumber());
    if (v.IsString()) return *v.AsString();
    if (v.IsBool()) return *v.AsBool() ? "true" : "false";
    std::string out;
    // Nested lists flatten into one: {{1, 2}, 3} gives "1,2,3".
    for (const FieldValue& item : v.items()) out += (out.empty() ? "" : ",") + Joined(item);
    return out;
}

// The items are red, green, blue and alpha from 0 to 1, while Tiled writes alpha first: {1, 0.5,
// 0, 1} gives "#ffff8000". Fewer than four items give an empty string.
std::string ColorText(const FieldValue& v) {
    if (v.items().size() < 4) return "";
    auto byte = [&v](size_t k) {
        const double c = v.items()[k].AsNumber().value_or(0);
        return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
    };
    // The sign, eight digits and the closing zero fill the ten bytes exactly; the clamp above
    // keeps each channel to two digits.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(3), byte(0), byte(1), byte(2));
    return text;
}

// Without a reader or a component the value stays empty and the kind's fallback is used, so the
// field is still listed with its type.
TiledProject::Property PropertyOf(const std::string& name, const engine::ComponentRegistry::FieldDescription& d,
                                  const engine::Component* component) {
    const FieldValue value = d.read && component ? d.read(*component) : FieldValue();
    switch (d.kind) {
        case FieldKind::Bool: return {name, "bool", value.AsBool().value_or(false) ? "true" : "false"};
        case FieldKind::Int: return {name, "int", Number(std::round(value.AsNumber().value_or(0)))};
        case FieldKind::Float: return {name, "float", Number(value.AsNumber().value_or(0))};
        case FieldKind::String: return {name, "string", value.AsString().value_or("")};
        case FieldKind::Color: return {name, "color", ColorText(value)};
        // A link to another object gets no default from the template; 0 is Tiled's id for no
        // object.
        case FieldKind::Object: return {name, "object", "0"};
        case FieldKind::Vector:
        case FieldKind::List: return {name, "string", Joined(value)};
        case FieldKind::Custom: break;
    }
    return {name, "string", ""};
}

// Matches the exact dynamic type, so a component of a derived class is passed over. An object's
// own components come before its children's, depth first; null when nothing matches.
engine::Component* FindOfType(engine::GameObject& object, const std::type_info& type) {
    for (const auto& c : object.components()) {
        const engine::Component& component = *c;
        if (typeid(component) == type) return c.get();
    }
    for (engine::Transform* child : object.transform().children()) {
        if (engine::Component* found = FindOfType(child->gameObject(), type)) return found;
    }
    return nullptr;
}

// The fields of the class's component that the template links to its own parts ({"ref": id}):
// its wiring, not something a level places.
void CollectLinks(const nlohmann::json& node, const std::string& cls, std::set<std::string>& out) {
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array()) {
        for (const auto& c : node["components"]) {
            if (!c.is_object() || c.value("type", "") != cls || !c.contains("fields") || !c["fields"].is_object()) continue;
            for (const auto& [field, value] : c["fields"].items()) {
                if (value.is_object() && value.contains("ref")) out.insert(field);
            }
        }
    }
    if (node.contains("children") && node["children"].is_array()) {
        for (const auto& child : node["children"]) CollectLinks(child, cls, out);
    }
}

// Reads the template's JSON directly, since the links show there as "ref" entries. Parsing does
// not throw: a missing or malformed file gives a discarded value, which CollectLinks ignores, and
// the set stays empty.
std::set<std::string> TemplateLinks(const std::filesystem::path& file, const std::string& cls) {
    std::set<std::string> out;
    std::ifstream in(file);
    const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    CollectLinks(tree, cls, out);
    return out;
}

// Escapes text for a double-quoted attribute, which is why the apostrophe can stay as it is.
std::string Xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A colour of its own for each class in the editor, from its name.
std::string ClassColour(const std::string& name) {
    // An FNV-1a hash, so a class keeps its colour from one run to the next. Each channel takes
    // seven bits on top of 96, giving 96 to 223, neither very dark nor very bright.
    unsigned h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", 96 + (h & 127), 96 + ((h >> 8) & 127), 96 + ((h >> 16) & 127));
    return text;
}
}  // namespace

std::vector<TiledProject::ObjectType> TiledProject::Describe() {
    std::vector<std::string> names;
    const std::filesystem::path folder = engine::Resources::File("prefabs/LevelObjects");
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the output and the ids numbered in Files
    // stable between runs.
    std::sort(names.begin(), names.end());
    std::vector<ObjectType> out;
    for (const std::string& name : names) {
        ObjectType type{name, {}};
        // A template whose name is not a registered component is still listed, without properties.
        if (const auto* info = engine::ComponentRegistry::Global().Find(name)) {
            engine::GameObject* made = engine::PrefabLoader::Instantiate(TEMPLATE_PREFIX + name);
            const engine::Component* component = made && info->type ? FindOfType(*made, *info->type) : nullptr;
            const std::set<std::string> links = TemplateLinks(folder / (name + ".json"), name);
            std::map<std::string, Property> properties;
            // Goes from the class up through its bases, and the first description of a field wins,
            // so a derived class's version hides the one it inherits.
            for (const auto* t = info; t; t = t->base) {
                for (const auto& [field, description] : t->descriptions) {
                    if (links.count(field) || properties.count(field)) continue;
                    properties[field] = PropertyOf(field, description, component);
                }
            }
            for (auto& [field, property] : properties) type.properties.push_back(std::move(property));
            // The values have been copied into strings by now, so nothing in the result points
            // into the destroyed object.
            if (made) engine::Runtime::Current().Destroy(made);
        }
        out.push_back(std::move(type));
    }
    return out;
}

std::map<std::string, std::string> TiledProject::Files(const std::vector<ObjectType>& types) {
    std::map<std::string, std::string> files;
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objecttypes>\n";
    for (const ObjectType& t : types) {
        xml << " <objecttype name=\"" << Xml(t.name) << "\" color=\"" << ClassColour(t.name) << "\"";
        if (t.properties.empty()) {
            xml << "/>\n";
            continue;
        }
        xml << ">\n";
        for (const Property& p : t.properties) {
            xml << "  <property name=\"" << Xml(p.name) << "\" type=\"" << p.type << "\" default=\"" << Xml(p.value)
                << "\"/>\n";
        }
        xml << " </objecttype>\n";
    }
    xml << "</objecttypes>\n";
    files["objecttypes.xml"] = xml.str();

    // The same types as classes of objects, for the Tiled versions that keep them in the project.
    nlohmann::ordered_json propertyTypes = nlohmann::ordered_json::array();
    // Ids follow the order of the types, so adding a class in the middle shifts those after it.
    int id = 1;
    for (const ObjectType& t : types) {
        nlohmann::ordered_json members = nlohmann::ordered_json::array();
        for (const Property& p : t.properties) {
            nlohmann::ordered_json value;
            // JSON needs real booleans and numbers here, not text. The conversions throw on text
            // that is not a number, so types passed in must hold numeric defaults for these kinds.
            if (p.type == "bool") value = p.value == "true";
            else if (p.type == "int" || p.type == "object") value = std::stoll(p.value);
            else if (p.type == "float") value = std::stod(p.value);
            else value = p.value;
            members.push_back({{"name", p.name}, {"type", p.type}, {"value", value}});
        }
        // The project wants alpha in front, so "#60a0b0" becomes "#ff60a0b0", opaque. Braces
        // around the single "object" make a JSON array, not a string.
        propertyTypes.push_back({{"color", "#ff" + ClassColour(t.name).substr(1)}, {"drawFill", true}, {"id", id++},
                                 {"members", members}, {"name", t.name}, {"type", "class"}, {"useAs", {"object"}}});
    }
    nlohmann::ordered_json project = {{"automappingRulesFile", ""},
                                      {"commands", nlohmann::ordered_json::array()},
                                      {"extensionsPath", "extensions"},
                                      {"folders", {"."}},
                                      {"objectTypesFile", "objecttypes.xml"},
                                      {"propertyTypes", propertyTypes}};
    files["bricklands.tiled-project"] = project.dump(4) + "\n";

    // One template per class: a tile-sized object of the class, its properties the type's.
    for (const ObjectType& t : types) {
        // The template carries just the class and a size, no property values, so defaults live in
        // one place, the type.
        files["templates/" + t.name + ".tx"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n <object type=\"" +
                                              Xml(t.name) + "\" width=\"16\" height=\"16\"/>\n</template>\n";
    }
    return files;
}

bool TiledProject::Write(const std::filesystem::path& levelsDir) {
    bool ok = true;
    for (const auto& [name, text] : Files(Describe())) {
        const std::filesystem::path file = levelsDir / name;
        std::error_code ec;
        // Creates the templates subfolder too. Its error is not reported here, as a missing folder
        // makes the open below fail.
        std::filesystem::create_directories(file.parent_path(), ec);
        // Binary mode keeps line ends as written on every platform.
        std::ofstream out(file, std::ios::binary);
        out << text;
        // A failed open leaves the stream failed as well, so this covers both cases. The loop goes
        // on, and the remaining files are still attempted.
        if (!out) {
            std::cerr << "bricklands-tiled: cannot write " << file.string() << "\n";
            ok = false;
        }
    }
    return ok;
}
