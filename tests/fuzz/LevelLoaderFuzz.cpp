// Builds a level from arbitrary bytes taken as a map file: the loader must log and go on, never
// crash, hang or read outside the asset folder. Run from the repository root (./fuzz does), so
// that the map's tilesets and templates come from tests/fixtures.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "game/world/LevelLoader.hpp"
#include "tests/level/LevelTestKinds.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path fixtures = std::filesystem::current_path() / "tests/fixtures";
    static const engine::TiledLevelBuilder::Options options = [] {
        engine::Log::SetLevel(engine::LogLevel::None);
        engine::Resources::SetRoot(fixtures);
        auto& registry = engine::ComponentRegistry::Global();
        if (!registry.Contains("Level")) RegisterWorldLevelComponents(registry);
        RegisterLevelTestKinds();
        return LevelLoader::BuildOptions();
    }();
    engine::Runtime runtime;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::TiledLevelBuilder::BuildFromText(text, "fuzz.tmj", fixtures / "levels", nullptr, options);
    runtime.Step();
    return 0;
}
