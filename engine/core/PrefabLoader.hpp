#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldValue.hpp"

namespace engine {

class GameObject;
class Transform;

// Builds stored object trees ("prefabs"): JSON documents of objects with their components, field
// values and children, found by resource path. "Prefabs/DialogShop" is the file
// assets/prefabs/DialogShop.json; other prefixes can be served by sources of their own (the
// level files are). A node:
//
//   {"name": "Coin", "tag": "Coin", "layer": 0, "active": true, "id": 7,
//    "position": [x, y, z], "scale": [x, y, z], "rotation": degrees,
//    "prefab": "Prefabs/Other",            // optional: build that tree here, then apply this node
//    "components": [{"type": "Coin", "enabled": true, "fields": {"value": 1, "target": {"ref": 3}}}],
//    "children": [ ... ]}
//
// {"ref": id} names another node of the same tree. Bad input never throws: missing files, broken
// JSON, unknown component types and fields are logged with the file name, the rest is built.
class PrefabLoader {
public:
    using Source = std::function<GameObject*(std::string_view path, Transform* parent)>;

    // Builds the tree at `path` under `parent` (nullptr: at the root); nullptr when nothing built.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    // Builds every top-level node of a scene file (assets/scenes/NAME.json); false when missing.
    static bool BuildScene(std::string_view sceneName);
    // Builds one node given as JSON text, `origin` names it in log lines.
    static GameObject* BuildFromText(std::string_view text, std::string_view origin, Transform* parent = nullptr);
    // Builds one node from an already parsed value.
    static GameObject* BuildFromValue(const FieldValue& node, std::string_view origin, Transform* parent = nullptr);
    // Parses JSON text into a value; nullopt and a log line naming `origin` on a syntax error.
    static std::optional<FieldValue> ParseJson(std::string_view text, std::string_view origin);

    // Paths starting with `prefix` are built by `source` instead.
    static void AddSource(std::string prefix, Source source);
    static void ClearCache();
};

}  // namespace engine
