#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/tilemap/TiledMap.hpp"
#include "game/GameComponents.hpp"
#include "bench/ShippedLevels.hpp"

namespace {

// Every component the game registers, so that a placed object is built as in a run.
void SetUp() {
    engine::Log::SetLevel(engine::LogLevel::None);  // objects waking outside a session would log every round
    engine::Resources::SetRoot(bench::Assets());
    RegisterGameComponents();
}

// What the session pays when it builds a level: reading the file and its tileset, building the
// tile grids, the merged ground boxes and every placed object, until they have woken. Run on the
// largest level (LoadLevel/<n>).
void BM_LoadLevel(benchmark::State& state) {
    SetUp();
    const auto file = bench::LevelFile(static_cast<int>(state.range(0)));
    const std::string path = "Prefabs/Levels/" + file.stem().string();
    engine::Runtime runtime;
    for (auto _ : state) {
        engine::GameObject* level = engine::PrefabLoader::Instantiate(path);
        if (!level) {
            state.SkipWithError("the level was not built");
            break;
        }
        state.PauseTiming();
        runtime.Destroy(level);
        runtime.Step();
        state.ResumeTiming();
    }
    state.SetLabel(file.filename().string() + ", " + std::to_string(std::filesystem::file_size(file)) + " bytes");
}
BENCHMARK(BM_LoadLevel)->Arg(bench::LargestLevel())->Unit(benchmark::kMillisecond);

// The part of the load that reads the map file and its tileset into plain data.
void BM_ParseLevel(benchmark::State& state) {
    SetUp();
    const auto file = bench::LevelFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto map = engine::TiledMap::Load(file);
        if (!map) {
            state.SkipWithError("the level cannot be read");
            break;
        }
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ParseLevel)->Arg(bench::LargestLevel())->Unit(benchmark::kMillisecond);

}  // namespace
