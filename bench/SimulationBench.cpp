#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/GameComponents.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/BaseScene.hpp"
#include "game/framework/EventManager.hpp"
#include "game/session/GameManager.hpp"
#include "game/player/Player.hpp"
#include "game/session/GameScene.hpp"

namespace {
namespace fs = std::filesystem;

// The biggest level file stands for the largest level, as the peak-memory run picks it.
int LargestLevel(const fs::path& assets) {
    int best = 0;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : fs::directory_iterator(assets / "levels")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".tmj" || name.rfind("Level", 0) != 0) continue;
        const std::uintmax_t size = entry.file_size();
        if (size > bestSize) {
            bestSize = size;
            best = std::stoi(name.substr(5));
        }
    }
    return best;
}

engine::Vec2 PadCentre(const char* name) {
    engine::GameObject* pad = engine::GameObject::Find(name);
    const auto* rect = pad ? pad->GetComponent<engine::RectTransform>() : nullptr;
    const engine::ScreenRect r = rect ? rect->GetScreenRect() : engine::ScreenRect{};
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// One headless frame of the level scene on the largest level, the hero running right on the
// right pad with a jump tapped twice a second, as a player's thumbs would. An attempt that ends
// (a fall, an enemy, the flag) starts again from a fresh scene, outside the clock.
void SimulateLargestLevel(benchmark::State& state) {
    const auto previousLevel = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::None);
    const bool wasOffline = engine::Platform::IsForceOffline();
    engine::Platform::SetHeadless(true);
    engine::Platform::SetForceOffline(true);  // no server thread beside the frames
    const fs::path assets = fs::path(BRICKLANDS_SOURCE_DIR) / "assets";
    engine::Resources::SetRoot(assets);
    const int level = LargestLevel(assets);
    if (level == 0) {
        state.SkipWithError("no level files");
        engine::Platform::SetForceOffline(wasOffline);
        return;
    }
    RegisterGameComponents();
    engine::PrefabLoader::ClearCache();
    engine::Input::Reset();
    EventManager::Reset();
    GameManager::Reset();
    BaseScene::initAll = false;
    AppUtils::Seed(1);
    std::random_device rd;
    const fs::path dataDir = fs::temp_directory_path() / ("bricklands-bench-" + std::to_string(rd()));
    engine::Prefs::Open(dataDir);
    {
        engine::Runtime runtime;
        engine::PhysicsWorld physics;
        runtime.AddSystem(&physics);
        engine::EventSystem events(runtime);
        GameManager::selectedLevel = level;
        runtime.scenes().LoadSceneAsync("GAME");
        auto frame = [&runtime](auto feed) {
            engine::Input::BeginFrame();
            feed();
            runtime.Step();
        };
        auto getReady = [&] {
            for (int i = 0; i < 4 * 60; ++i) frame([] {});
        };
        getReady();
        const engine::Vec2 right = PadCentre("ButtonMoveRight");
        const engine::Vec2 jump = PadCentre("ButtonJump");
        long long frames = 0;
        int attempts = 1;
        float furthest = 0;
        for (auto _ : state) {
            const long long f = frames++;
            frame([&] {
                if (f == 0) engine::Input::TouchDown(0, right);
                if (f % 30 == 0) engine::Input::TouchDown(1, jump);
                if (f % 30 == 12) engine::Input::TouchUp(1, jump);
            });
            GameScene* session = GameManager::game.Get();
            if (const Player* hero = session ? session->player.Get() : nullptr) {
                furthest = std::max(furthest, hero->transform().position().x);
            }
            if (session && (session->state == GameState::GAME_OVER || session->state == GameState::WIN)) {
                state.PauseTiming();
                ++attempts;
                runtime.scenes().LoadSceneAsync("GAME");
                frames = 0;
                getReady();
                state.ResumeTiming();
            }
        }
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["attempts"] = attempts;
        state.counters["furthest_x"] = furthest;
        state.SetLabel("Level" + std::to_string(level));
        runtime.RemoveSystem(&physics);
    }
    engine::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    engine::Resources::SetRoot({});
    engine::Platform::SetForceOffline(wasOffline);
    engine::Log::SetLevel(previousLevel);
}
BENCHMARK(SimulateLargestLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}  // namespace
