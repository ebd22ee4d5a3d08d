#pragma once
#include <string_view>

// The stored resource a SingletonPrefab class is built from, and its drawing order under the
// canvas. A class declares it as `static constexpr PrefabAttribute PREFAB{"Prefabs/Name", 100};`.
// An empty name means: the class name.
struct PrefabAttribute {
    std::string_view name;
    int siblingIndex = 0;
};
