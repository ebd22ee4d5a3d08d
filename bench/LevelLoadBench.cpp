#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/tilemap/TiledMap.hpp"
#include "game/world/LevelLoader.hpp"

namespace {

const std::filesystem::path ASSETS = std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets";

std::filesystem::path LargestLevel() {
    std::filesystem::path best;
    std::uintmax_t size = 0;
    for (auto& e : std::filesystem::directory_iterator(ASSETS / "levels")) {
        if (e.path().extension() == ".tmj" && e.file_size() > size) {
            size = e.file_size();
            best = e.path();
        }
    }
    return best;
}

void SetUp() {
    engine::Log::SetLevel(engine::LogLevel::None);  // templates still missing would log every round
    engine::Resources::SetRoot(ASSETS);
    auto& registry = engine::ComponentRegistry::Global();
    if (!registry.Contains("Level")) RegisterWorldLevelComponents(registry);
    LevelLoader::RegisterLevelLoader();
}

// What the session pays when it builds a level: reading the file and its tileset, building the
// tile grids, the merged ground boxes and every placed object, until they have woken.
void BM_LoadLargestLevel(benchmark::State& state) {
    SetUp();
    const auto file = LargestLevel();
    const std::string path = "Prefabs/Levels/" + file.stem().string();
    engine::Runtime runtime;
    for (auto _ : state) {
        engine::GameObject* level = engine::PrefabLoader::Instantiate(path);
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        if (level) runtime.Destroy(level);
        runtime.Step();
        state.ResumeTiming();
    }
    state.SetLabel(file.filename().string() + ", " + std::to_string(std::filesystem::file_size(file)) + " bytes");
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

void BM_ParseLargestLevel(benchmark::State& state) {
    SetUp();
    const auto file = LargestLevel();
    for (auto _ : state) {
        auto map = engine::TiledMap::Load(file);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ParseLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
