/*
 * Turns JSON trees into live objects in two passes. Instantiate picks a registered source or the
 * cached file for a path; BuildFromValue and BuildScene then let a Build create the nodes depth
 * first, noting ids and field values on the way. Only when the nodes exist does Finish run the
 * field setters, so a reference may point forward in the document. The source list, the cache and
 * the list of trees being built are shared and unlocked, so all building belongs on one thread.
 */
#include "engine/core/PrefabLoader.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonDepth.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

struct Registry {
    // Searched in the order added; the first matching prefix wins, not the longest.
    std::vector<std::pair<std::string, PrefabLoader::Source>> sources;
    // Keyed by the path as requested, before it is mapped to a file name.
    std::unordered_map<std::string, std::shared_ptr<const FieldValue>> cache;
};
// Created on first use, so sources may be added during static initialisation of other code.
Registry& State() {
    static Registry r;
    return r;
}

// Copies the parsed document recursively, one call per nesting level; ParseJson checks the depth
// beforehand.
FieldValue FromJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return FieldValue::Bool(j.get<bool>());
        // All numbers become doubles, which hold whole numbers exactly up to 2^53.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return FieldValue::Number(j.get<double>());
        case nlohmann::json::value_t::string: return FieldValue::String(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            std::vector<FieldValue> items;
            items.reserve(j.size());
            for (auto& e : j) items.push_back(FromJson(e));
            return FieldValue::Array(std::move(items));
        }
        case nlohmann::json::value_t::object: {
            std::vector<std::pair<std::string, FieldValue>> members;
            members.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(it.key(), FromJson(it.value()));
            return FieldValue::Object(std::move(members));
        }
        default: return FieldValue();
    }
}

// One build of a tree: the ids of its nodes and the field values to set once all nodes exist.
class Build : public ObjectLinker {
public:
    explicit Build(std::string origin) : origin_(std::move(origin)) {}

    // Creates the object for one node and, through Apply, its whole subtree. A node that is not an
    // object is logged and gives nullptr; its siblings are still built.
    GameObject* Node(const FieldValue& node, Transform* parent) {
        if (!node.IsObject()) {
            Log::Error("Prefab " + origin_ + ": a node is " + node.Describe() + ", not an object");
            return nullptr;
        }
        GameObject* obj = nullptr;
        // The nested tree is built by a Build of its own, so ids inside it cannot be referenced
        // from here. An id on this node does name the nested root.
        if (const FieldValue* nested = node.Get("prefab"); nested && nested->IsString()) {
            obj = PrefabLoader::Instantiate(*nested->AsString(), parent);
        }
        Runtime& rt = Runtime::Current();
        // Also reached when the nested tree could not be built: the node then starts as an empty
        // object and still gets its own components and children.
        if (!obj) obj = rt.CreateObject("GameObject", parent ? &parent->gameObject() : nullptr);
        Apply(node, *obj);
        return obj;
    }

    // Call once, after the last Node call. Setters receive this Build as their linker and look up
    // references through Resolve, which needs the complete id table.
    void Finish() {
        for (auto& f : fields_) {
            // The component may have been destroyed since it was noted; its value is then dropped
            // silently.
            if (!f.target.Get()) continue;
            if (!(*f.setter)(*f.target.Get(), *f.value, *this)) {
                Log::Error("Prefab " + origin_ + ": field " + f.type + "." + f.field + " cannot take " +
                           f.value->Describe());
            }
        }
    }

    // Accepts both {"ref": 3} and a bare 3. An object without "ref" leaves id null, which Whole
    // turns into a bad reference.
    GameObject* Resolve(const FieldValue& reference) override {
        const FieldValue* id = reference.IsObject() ? reference.Get("ref") : &reference;
        const auto n = Whole<long long>(id);
        if (!n) {
            Log::Error("Prefab " + origin_ + ": bad object reference " + reference.Describe());
            return nullptr;
        }
        auto it = ids_.find(*n);
        if (it == ids_.end() || !it->second.Get()) {
            Log::Error("Prefab " + origin_ + ": reference to a missing object id " + id->Describe());
            return nullptr;
        }
        return it->second.Get();
    }

private:
    struct PendingField {
        Weak<Component> target;
        const ComponentRegistry::Setter* setter;
        // Points into the document, which must therefore outlive Finish.
        const FieldValue* value;
        std::string type, field;
    };

    // A stored number as a whole number of type I; nothing when it is no number or out of the
    // type's range, where the cast would be undefined.
    template <typename I>
    static std::optional<I> Whole(const FieldValue* v) {
        const auto n = v ? v->AsNumber() : std::nullopt;
        if (!n || !fields::Fits<I>(*n)) return std::nullopt;
        return static_cast<I>(*n);
    }
    void OutOfRange(const char* what, const FieldValue& v, const GameObject& obj) {
        Log::Error("Prefab " + origin_ + ": " + what + " " + v.Describe() + " of \"" + obj.name + "\" is out of range");
    }

    // Sets only what the node holds with the right type, so over a nested tree the other values
    // stay as that tree set them. Children are always added as new objects, not matched with
    // existing ones.
    void Apply(const FieldValue& node, GameObject& obj) {
        if (auto v = node.Get("name"); v && v->IsString()) obj.name = *v->AsString();
        if (auto v = node.Get("tag"); v && v->IsString()) obj.tag = *v->AsString();
        if (auto v = node.Get("layer"); v && v->AsNumber()) {
            if (auto layer = Whole<int>(v)) obj.layer = *layer;
            else OutOfRange("layer", *v, obj);
        }
        if (auto v = node.Get("position"); v && v->AsVec3()) obj.transform().localPosition = *v->AsVec3();
        if (auto v = node.Get("scale"); v && v->AsVec3()) obj.transform().localScale = *v->AsVec3();
        if (auto v = node.Get("rotation"); v && v->AsNumber()) obj.transform().localRotation = float(*v->AsNumber());
        if (auto v = node.Get("id"); v && v->AsNumber()) {
            // A later node with the same id replaces the earlier one, and references then reach
            // the later one.
            if (auto id = Whole<long long>(v)) ids_[*id] = &obj;
            else OutOfRange("object id", *v, obj);
        }
        if (auto v = node.Get("components")) {
            for (const FieldValue& c : v->items()) AddComponent(c, obj);
        }
        if (auto v = node.Get("children")) {
            for (const FieldValue& child : v->items()) Node(child, &obj.transform());
        }
        // Comes last, so the components and children are already in place when the object is
        // switched on or off.
        if (auto v = node.Get("active"); v && v->AsBool()) obj.SetActive(*v->AsBool());
    }

    // Finds or adds the component and queues its fields. An unknown type skips the whole entry, an
    // unknown field just that field.
    void AddComponent(const FieldValue& c, GameObject& obj) {
        const FieldValue* typeValue = c.Get("type");
        const std::string type = typeValue && typeValue->IsString() ? *typeValue->AsString() : "";
        const ComponentRegistry::TypeInfo* info = ComponentRegistry::Global().Find(type);
        if (!info) {
            Log::Error("Prefab " + origin_ + ": unknown component type \"" + type + "\" on \"" + obj.name + "\"");
            return;
        }
        // An instance is needed to learn the exact type. It is discarded when the object already
        // has such a component.
        std::unique_ptr<Component> made = info->make();
        const Component& madeRef = *made;
        // A node over a nested tree sets the fields of the component that is already there.
        Component* component = nullptr;
        for (auto& existing : obj.components()) {
            const Component& existingRef = *existing;
            // typeid compares exact types, so a derived component does not count. Two entries of
            // one type on a node end up setting the same component.
            if (typeid(existingRef) == typeid(madeRef)) component = existing.get();
        }
        if (!component) component = obj.AddComponent(std::move(made));
        if (auto enabled = c.Get("enabled"); enabled && enabled->AsBool()) {
            // Only behaviours can be disabled; "enabled" on other components is ignored.
            if (auto* b = dynamic_cast<Behaviour*>(component)) b->SetEnabled(*enabled->AsBool());
        }
        if (const FieldValue* values = c.Get("fields")) {
            for (auto& [field, value] : values->members()) {
                const ComponentRegistry::Setter* setter = info->FindField(field);
                if (!setter) {
                    Log::Error("Prefab " + origin_ + ": unknown field " + type + "." + field);
                    continue;
                }
                fields_.push_back({component, setter, &value, type, field});
            }
        }
    }

    std::string origin_;
    std::map<long long, Weak<GameObject>> ids_;
    std::vector<PendingField> fields_;
};

// Failures are not cached, so a missing or broken file is tried and logged again on the next
// request. The shared pointer keeps a tree alive for its builder even if the cache is cleared
// meanwhile.
std::shared_ptr<const FieldValue> LoadCached(std::string_view path) {
    auto& cache = State().cache;
    auto it = cache.find(std::string(path));
    if (it != cache.end()) return it->second;
    std::string rel(path);
    // "Prefabs/DialogShop" becomes "prefabs/DialogShop", as the folder is lower case; 8 is the
    // length of the prefix.
    if (rel.rfind("Prefabs/", 0) == 0) rel = "prefabs/" + rel.substr(8);
    const auto file = Resources::File(rel + ".json");
    auto text = Resources::ReadText(file);
    if (!text) {
        Log::Error("Prefab " + std::string(path) + ": missing file " + file.string());
        return nullptr;
    }
    auto parsed = PrefabLoader::ParseJson(*text, file.string());
    if (!parsed) return nullptr;
    auto shared = std::make_shared<const FieldValue>(std::move(*parsed));
    cache[std::string(path)] = shared;
    return shared;
}

// Holds Awake back while a tree is built, so behaviours wake with their fields set.
struct AwakeBatch {
    AwakeBatch() { Runtime::Current().SuspendAwake(); }
    ~AwakeBatch() { Runtime::Current().ResumeAwake(); }
};
}  // namespace

std::optional<FieldValue> PrefabLoader::ParseJson(std::string_view text, std::string_view origin) {
    // Must come before the parse and FromJson, whose recursion is as deep as the text is nested.
    if (!JsonDepth::Within(text)) {
        Log::Error("Cannot parse " + JsonDepth::TooDeep(origin));
        return std::nullopt;
    }
    try {
        return FromJson(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const std::exception& e) {
        Log::Error("Cannot parse " + std::string(origin) + ": " + e.what());
        return std::nullopt;
    }
}

GameObject* PrefabLoader::BuildFromValue(const FieldValue& node, std::string_view origin, Transform* parent) {
    // Declared before the Build and released on return, after Finish has set the fields.
    AwakeBatch batch;
    Build build{std::string(origin)};
    GameObject* root = build.Node(node, parent);
    build.Finish();
    return root;
}

GameObject* PrefabLoader::BuildFromText(std::string_view text, std::string_view origin, Transform* parent) {
    auto value = ParseJson(text, origin);
    // The parsed value lives until BuildFromValue returns, which the queued field pointers rely
    // on.
    return value ? BuildFromValue(*value, origin, parent) : nullptr;
}

GameObject* PrefabLoader::Instantiate(std::string_view path, Transform* parent) {
    // The trees being built, outermost first: a tree that contains itself, directly or through
    // others, would be built until the stack runs out.
    static std::vector<std::string> building;
    // If A holds B and B holds A, the second request for A logs "A > B > A" and gives nullptr; the
    // node asking for it becomes a plain object.
    if (std::find(building.begin(), building.end(), path) != building.end()) {
        std::string chain;
        for (const std::string& p : building) chain += p + " > ";
        Log::Error("Prefab " + std::string(path) + " contains itself (" + chain + std::string(path) + "); not built there");
        return nullptr;
    }
    building.emplace_back(path);
    // Removes the path on every way out, exceptions included, so that it can be built again later.
    struct Leave {
        ~Leave() { building.pop_back(); }
    } leave;
    for (auto& [prefix, source] : State().sources) {
        if (path.rfind(prefix, 0) == 0) {
            AwakeBatch batch;
            return source(path, parent);
        }
    }
    auto tree = LoadCached(path);
    return tree ? BuildFromValue(*tree, path, parent) : nullptr;
}

bool PrefabLoader::BuildScene(std::string_view sceneName) {
    const auto file = Resources::File("scenes/" + std::string(sceneName) + ".json");
    auto text = Resources::ReadText(file);
    if (!text) return false;
    auto scene = ParseJson(*text, file.string());
    if (!scene) return false;
    const FieldValue* objects = scene->Get("objects");
    if (!objects || !objects->IsArray()) {
        Log::Error("Scene " + file.string() + ": no \"objects\" array");
        return false;
    }
    AwakeBatch batch;
    // One Build serves all top-level nodes, so references work across the whole scene. Nodes that
    // fail are logged and do not change the result.
    Build build{file.string()};
    for (const FieldValue& node : objects->items()) build.Node(node, nullptr);
    build.Finish();
    return true;
}

void PrefabLoader::AddSource(std::string prefix, Source source) {
    auto& sources = State().sources;
    for (auto& s : sources) {
        // Adding a known prefix again swaps its source but keeps its place in the search order.
        if (s.first == prefix) {
            s.second = std::move(source);
            return;
        }
    }
    sources.emplace_back(std::move(prefix), std::move(source));
}

// Cached trees are not compared with their files, so a changed file or asset root takes effect
// only after this. Sources stay registered.
void PrefabLoader::ClearCache() { State().cache.clear(); }

}  // namespace engine
