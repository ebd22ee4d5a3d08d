/*
 * Serves level resources by path: the source registered here cuts off the level prefix, checks the
 * remaining name, and has the Tiled builder build that map file with freshly made options. The
 * options name the root component "Level", the same name the component is registered under below,
 * so the two strings have to change together.
 */
#include "game/world/LevelLoader.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "game/world/Level.hpp"
#include "game/world/TemplateTile.hpp"

namespace LevelLoader {

engine::TiledLevelBuilder::Options BuildOptions() {
    engine::TiledLevelBuilder::Options options;
    options.templatePrefix = std::string(TEMPLATE_PREFIX);
    options.rootComponents = {"Level"};
    options.makeTile = &TemplateTile::Make;
    return options;
}

void RegisterLevelLoader() {
    // The prefix is cut by length and not compared, so this relies on receiving paths that start
    // with it. "Prefabs/Levels/Level3" leaves "Level3" and reads "levels/Level3.tmj".
    engine::PrefabLoader::AddSource(std::string(LEVEL_PREFIX), [](std::string_view path, engine::Transform* parent) {
        const std::string_view name = path.substr(LEVEL_PREFIX.size());
        // The name becomes a file path: refuse anything that could leave the levels folder.
        if (!engine::TiledLevelBuilder::IsPlainName(name)) {
            engine::Log::Error("Level " + std::string(path) + ": not a level name");
            // The cast gives both returns of the lambda one type; with a bare nullptr its return
            // type could not be deduced.
            return static_cast<engine::GameObject*>(nullptr);
        }
        const auto file = engine::Resources::File("levels/" + std::string(name) + ".tmj");
        return engine::TiledLevelBuilder::BuildFromFile(file, parent, BuildOptions());
    });
}

}  // namespace LevelLoader

void RegisterWorldLevelComponents(engine::ComponentRegistry& registry) {
    if (!registry.Contains("Level")) registry.Register<Level>("Level")
            .Field("backgroundColor", &Level::backgroundColor)
            .Field("theme", &Level::theme);
}
