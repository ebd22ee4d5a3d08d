#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"

namespace {
struct Idle : engine::Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Does nothing and has no frame step of its own.
struct Still : engine::Behaviour {};

struct PauseListener : BaseBehaviour {
    int heard = 0;
    void EventGamePause(GamePauseEvent&) { ++heard; }

protected:
    void DeclareEventHandlers(HandlerDeclarations& d) override {
        BaseBehaviour::DeclareEventHandlers(d);
        d.On(EventConst::GAME_PAUSE, this, &PauseListener::EventGamePause);
    }
};

void CreateAndDestroyObjects(benchmark::State& state) {
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> made(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            made[static_cast<size_t>(i)] = runtime.CreateObject("Object");
            made[static_cast<size_t>(i)]->AddComponent<Idle>();
        }
        for (auto* o : made) runtime.Destroy(o);
        runtime.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

void PushEventToListeners(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("Listener")->AddComponent<PauseListener>();
    runtime.Step();
    GamePauseEvent pause(true);
    for (auto _ : state) EventManager::PushEvent(pause);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PushEventToListeners)->Arg(1000)->Unit(benchmark::kMicrosecond);

void FrameStepWithIdleBehaviours(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("Idle")->AddComponent<Idle>();
    runtime.Step();
    for (auto _ : state) runtime.Step();
}
BENCHMARK(FrameStepWithIdleBehaviours)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A long level's crowd that nothing happens to (half of it asleep, as enemies before the camera
// reaches them) while a crab blows a bubble a frame and the oldest of its four bubbles goes; as
// in a level, all of them are children of the level, and a bubble is made beside its crab: the
// frame should cost what comes and goes, not what stays.
void FrameWithRemovals(benchmark::State& state) {
    engine::Runtime runtime;
    engine::GameObject* level = engine::GameObject::Create("Level");
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* o = runtime.CreateObject("Idle", level);
        if (i % 2 == 0) {
            o->AddComponent<Idle>()->SetAsleep(true);
        } else {
            o->AddComponent<Still>();
        }
    }
    runtime.CreateObject("Crab", level);
    std::deque<engine::GameObject*> bubbles;
    runtime.Step();
    for (auto _ : state) {
        bubbles.push_back(runtime.CreateObject("Bubble", level));
        bubbles.back()->AddComponent<Idle>();
        if (bubbles.size() > 4) {
            runtime.Destroy(bubbles.front());
            bubbles.pop_front();
        }
        runtime.Step();
    }
    state.counters["objects"] = runtime.ObjectCount();
}
BENCHMARK(FrameWithRemovals)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
