#pragma once
#include <string_view>

#include "engine/level/TiledLevelBuilder.hpp"

namespace engine {
class ComponentRegistry;
}

// The game's levels: "Prefabs/Levels/Level" + n is the Tiled map assets/levels/Level<n>.tmj,
// its objects built from the templates "Prefabs/LevelObjects/<class>", its root carrying
// `Level`, tiles with a `template` property placing that template by `TemplateTile`.
namespace LevelLoader {

inline constexpr std::string_view LEVEL_PREFIX = "Prefabs/Levels/";
inline constexpr std::string_view TEMPLATE_PREFIX = "Prefabs/LevelObjects/";

// Serves the level resources through engine::PrefabLoader; called once at start-up.
void RegisterLevelLoader();
// The build settings of the game's level files.
engine::TiledLevelBuilder::Options BuildOptions();

}  // namespace LevelLoader

// Registers `Level` for stored trees.
void RegisterWorldLevelComponents(engine::ComponentRegistry& registry);
