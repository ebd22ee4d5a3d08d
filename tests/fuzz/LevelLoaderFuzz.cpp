// Feeds arbitrary bytes to the level loader as a map file: it must log and go on, never crash,
// hang or read outside the asset folder. Build and run: see scripts/test.d/50-level-fuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/TemplateTile.hpp"
#include "level/LevelTestKinds.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetLevel(engine::LogLevel::None);
        RegisterLevelTestKinds();
        engine::Resources::SetRoot(LevelFixtures());
        return true;
    }();
    (void)ready;
    // The game's settings without the root marker, which would bring the whole game along.
    static engine::TiledLevelBuilder::Options options = [] {
        engine::TiledLevelBuilder::Options o;
        o.templatePrefix = std::string(LevelLoader::TEMPLATE_PREFIX);
        o.makeTile = &TemplateTile::Make;
        return o;
    }();
    engine::Runtime runtime;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::TiledLevelBuilder::BuildFromText(text, "fuzz.tmj", LevelFixtures() / "levels", nullptr, options);
    runtime.Step();
    return 0;
}
