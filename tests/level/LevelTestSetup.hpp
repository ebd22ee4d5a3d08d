#pragma once
#include <filesystem>

#include "engine/core/ComponentRegistry.hpp"
#include "game/world/LevelLoader.hpp"
#include "level/LevelTestKinds.hpp"

inline std::filesystem::path LevelFixtures() { return std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures"; }

// The game's level loader with `Level` and the stand-in kinds registered.
inline void SetUpLevelLoading() {
    auto& registry = engine::ComponentRegistry::Global();
    if (!registry.Contains("Level")) RegisterWorldLevelComponents(registry);
    RegisterLevelTestKinds();
    LevelLoader::RegisterLevelLoader();
}
