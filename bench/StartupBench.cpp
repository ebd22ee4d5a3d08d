#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/GameComponents.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/EventManager.hpp"
#include "game/ui/BaseScene.hpp"

namespace {
// A first start of the game: an empty data folder, a new runtime, the HOME scene built and its
// first frame stepped (the start-up chain runs as its controller wakes). Headless, as a test or a
// replay runs it; the clock stops before the runtime is torn down.
void StartupToFirstHomeFrame(benchmark::State& state) {
    const auto previousLevel = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::Platform::SetHeadless(true);
    engine::Platform::SetDevelopmentBuild(false);
    engine::Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets");
    RegisterGameComponents();
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path() / ("bricklands-bench-" + std::to_string(rd()));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dataDir = base / std::to_string(run++);
        engine::PrefabLoader::ClearCache();
        engine::Input::Reset();
        state.ResumeTiming();

        engine::Prefs::Open(dataDir);
        {
            engine::Runtime runtime;
            runtime.scenes().LoadSceneAsync("HOME");
            runtime.Step();
            if (runtime.scenes().activeScene() != "HOME") state.SkipWithError("HOME was not loaded");
            if (!BaseScene::Run().initAll) state.SkipWithError("the start-up chain did not run");
            state.PauseTiming();
        }
        engine::Prefs::Close();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    engine::Resources::SetRoot({});
    engine::Log::SetLevel(previousLevel);
}
BENCHMARK(StartupToFirstHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace
