// Enemy benchmarks: frames of a long flat level in which N mushrooms, built from the shipped
// template, walk back and forth between turn markers under gravity, headless; the cost per
// enemy should stay flat as N grows. And the same with 30 walking and N more asleep further along
// the level, never woken (no camera's wake area reaches them): mushrooms, crabs and floating
// bombs in turn, as a long level holds them; what sleeps should cost nothing measurable.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "game/GameComponents.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/ui/BaseScene.hpp"
#include "game/ui/GameScene.hpp"

using namespace engine;

namespace {

// Each enemy has a cell of its own, a marker at either end, so it turns there and meets nobody.
constexpr float CELL = 3;
// Asleep enemies stand this far apart, beyond the walkers' cells.
constexpr float SLEEPER_SPACING = 2;
constexpr const char* SLEEPER_KINDS[] = {"Prefabs/LevelObjects/EnemyNam", "Prefabs/LevelObjects/EnemyCua",
                                         "Prefabs/LevelObjects/EnemyBom"};

struct WalkingField {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();

    explicit WalkingField(int enemies, int asleep = 0) {
        rt->AddSystem(world.get());
        // The session the enemies read, with the field built under it as a level is; switched off
        // and without the start-up chain, so that only its state and gravity take part.
        BaseScene::Run().initAll = true;
        GameObject* session = rt->CreateObject("GameScene");
        GameScene* scene = session->AddComponent<GameScene>();
        scene->SetEnabled(false);
        scene->state = GameState::PLAY;

        GameObject* camera = rt->CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().localPosition = {0, 5.625f, -10};
        camera->AddComponent<Camera>();

        const float walked = CELL * static_cast<float>(enemies);
        const float length = walked + SLEEPER_SPACING * static_cast<float>(asleep + 1);
        GameObject* ground = rt->CreateObject("Ground", session);
        ground->layer = 9;
        ground->transform().localPosition = {length / 2, 1, 0};
        ground->AddComponent<BoxCollider2D>()->size = {length + 2, 2};

        for (int i = 0; i <= enemies; ++i) {
            GameObject* marker = PrefabLoader::Instantiate("Prefabs/LevelObjects/EnemyChangeDirect", &session->transform());
            marker->transform().localPosition = {CELL * static_cast<float>(i), 2.5f, 0};
        }
        for (int i = 0; i < enemies; ++i) {
            GameObject* enemy = PrefabLoader::Instantiate("Prefabs/LevelObjects/EnemyNam", &session->transform());
            enemy->transform().localPosition = {CELL * (static_cast<float>(i) + 0.5f), 2.5f, 0};
        }
        std::vector<Enemy*> walkers;
        for (GameObject* o : rt->FindAllWithTag("Enemy")) walkers.push_back(o->GetComponent<Enemy>());
        for (int i = 0; i < asleep; ++i) {
            GameObject* enemy = PrefabLoader::Instantiate(SLEEPER_KINDS[i % 3], &session->transform());
            enemy->transform().localPosition = {walked + SLEEPER_SPACING * static_cast<float>(i + 1), 2.5f, 0};
        }
        rt->Step();  // everything starts
        for (Enemy* enemy : walkers) enemy->Run();
        for (int i = 0; i < 120; ++i) rt->Step();  // settled on the ground, turning
    }
    ~WalkingField() {
        rt->RemoveSystem(world.get());
        rt.reset();
    }
};

void BM_FrameWithEnemies(benchmark::State& state) {
    const auto previousLevel = Log::Level();
    Log::SetLevel(LogLevel::Error);
    Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets");
    RegisterGameComponents();
    const int enemies = static_cast<int>(state.range(0));
    {
        WalkingField field(enemies);
        for (auto _ : state) field.rt->Step();
        state.counters["frames/s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["ns_per_enemy"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * enemies,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
        state.counters["alive"] = static_cast<double>(field.rt->FindObjectsOfType<Enemy>().size());
    }
    Resources::SetRoot({});
    Log::SetLevel(previousLevel);
}
BENCHMARK(BM_FrameWithEnemies)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSleepingEnemies(benchmark::State& state) {
    const auto previousLevel = Log::Level();
    Log::SetLevel(LogLevel::Error);
    Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets");
    RegisterGameComponents();
    const int asleep = static_cast<int>(state.range(0));
    {
        WalkingField field(30, asleep);
        for (auto _ : state) field.rt->Step();
        state.counters["objects"] = static_cast<double>(field.rt->ObjectCount());
        state.counters["contacts"] = static_cast<double>(field.world->ContactCount());
        state.counters["tweens"] = static_cast<double>(field.rt->tweens().ActiveCount());
    }
    Resources::SetRoot({});
    Log::SetLevel(previousLevel);
}
BENCHMARK(BM_FrameWithSleepingEnemies)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
