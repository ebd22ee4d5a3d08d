// Physics benchmarks: the broadphase update and trigger pass with many static and some moving
// colliders (and its growth with the number of moving ones), the character mover, a frame of a
// level-sized world and its growth with the number of static colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

using namespace engine;

namespace {

// Counts contacts so that the callbacks cost something real.
struct ContactCounter : Behaviour {
    long long enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

GameObject* MakeBox(Runtime& rt, float x, float y, Vec2 size, bool body, bool trigger) {
    GameObject* o = rt.CreateObject("Box");
    o->transform().localPosition = {x, y, 0};
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    if (body) o->AddComponent<Rigidbody2D>();
    return o;
}

// A level-like field: `statics` tiles of 1×1 on a grid with gaps, `moving` trigger bodies of
// 0.8×0.8 that sway over the field, each touching a few tiles at a time.
struct Field {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    std::vector<Transform*> movers;
    std::vector<Vec2> home;
    std::vector<float> phase;
    long long frame = 0;

    Field(int statics, int moving) {
        const int columns = 100;
        for (int i = 0; i < statics; ++i) {
            GameObject* o = MakeBox(*rt, static_cast<float>(i % columns) * 1.5f,
                                    static_cast<float>(i / columns) * 1.5f, {1, 1}, false, false);
            if (i % 8 == 0) o->AddComponent<ContactCounter>();
        }
        const float width = columns * 1.5f,
                    height = static_cast<float>((statics + columns - 1) / columns) * 1.5f;
        for (int i = 0; i < moving; ++i) {
            const float x = std::fmod(static_cast<float>(i) * 37.31f, width);
            const float y = std::fmod(static_cast<float>(i) * 11.77f, std::max(height, 1.0f));
            GameObject* o = MakeBox(*rt, x, y, {0.8f, 0.8f}, true, true);
            o->AddComponent<ContactCounter>();
            movers.push_back(&o->transform());
            home.push_back({x, y});
            phase.push_back(static_cast<float>(i) * 0.7f);
        }
        world->Step();  // everything inserted
    }

    // Every moving collider sways by up to 3 units (about 0.1 a frame).
    void MoveAll() {
        ++frame;
        const float t = static_cast<float>(frame) / 60.0f;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float a = phase[i] + t * 2.0f;
            movers[i]->localPosition = {home[i].x + 3 * std::sin(a), home[i].y + 1.5f * std::cos(a * 0.7f),
                                        0};
        }
    }
};

void BM_TriggerPass(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    const int statics = static_cast<int>(state.range(0));
    const int moving = static_cast<int>(state.range(1));
    Field field(statics, moving);
    for (auto _ : state) {
        field.MoveAll();
        field.world->Step();
    }
    state.counters["contacts"] = field.world->ContactCount();
    state.counters["ns_per_moving"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * moving,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerPass)
    ->ArgNames({"static", "moving"})
    ->Args({5000, 200})
    ->Args({5000, 50})
    ->Args({5000, 100})
    ->Args({5000, 400})
    ->Args({500, 30})
    ->Unit(benchmark::kMicrosecond);

// The same field with nothing moving: the cost of looking at the bodies and the held contacts.
void BM_TriggerPassAtRest(benchmark::State& state) {
    Field field(5000, static_cast<int>(state.range(0)));
    field.MoveAll();
    field.world->Step();
    for (auto _ : state) field.world->Step();
    state.counters["contacts"] = field.world->ContactCount();
}
BENCHMARK(BM_TriggerPassAtRest)->ArgName("moving")->Arg(200)->Unit(benchmark::kMicrosecond);

// 1,000 moves of a mover walking and falling over a level of tiles with walls and ceilings.
void BM_MoverMoves(benchmark::State& state) {
    Runtime rt;
    PhysicsWorld world;
    rt.AddSystem(&world);
    for (int i = 0; i < 400; ++i) MakeBox(rt, static_cast<float>(i), -0.5f, {1, 1}, false, false);  // ground
    for (int i = 0; i < 40; ++i)
        MakeBox(rt, static_cast<float>(i * 10 + 5), 1.0f, {1, 2}, false, false);  // walls
    for (int i = 0; i < 40; ++i)
        MakeBox(rt, static_cast<float>(i * 10 + 2), 3.5f, {3, 1}, false, false);  // ceilings
    GameObject* hero = MakeBox(rt, 1, 0.5f, {0.8f, 0.95f}, false, true);
    auto* mover = hero->AddComponent<CharacterController2D>();
    rt.Step();
    rt.Step();
    float vy = 0;
    long long below = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            vy += -30.0f / 60.0f;
            mover->Move({5.0f / 60.0f, vy / 60.0f});
            if (mover->collisionState.below) {
                vy = 0;
                ++below;
                if (mover->collisionState.right || (i % 90) == 0) vy = 12;  // jump over the wall
            }
            if (mover->collisionState.above) vy = 0;
            if (hero->transform().localPosition.x > 390) hero->transform().localPosition = {1, 0.5f, 0};
        }
    }
    benchmark::DoNotOptimize(below);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoverMoves)->Unit(benchmark::kMicrosecond);

// One whole frame (Runtime::Step) of a large level: 800 static colliders (ground, bricks, pipes),
// 40 enemies and a hero with movers, gravity and contact counters, 20 trigger fixtures.
struct Walker : Behaviour {
    CharacterController2D* mover = nullptr;
    float vx = 2, vy = 0;
    void Awake() override { mover = GetComponent<CharacterController2D>(); }
    void Update() override {
        const float dt = Time::deltaTime();
        vy += -30.0f * dt;
        mover->Move({vx * dt, vy * dt});
        if (mover->collisionState.below) vy = 0;
        if (mover->collisionState.left || mover->collisionState.right) vx = -vx;
    }
};

GameObject* MakeWalker(Runtime& rt, float x, bool trigger) {
    GameObject* e = MakeBox(rt, x, 0.5f, {0.9f, 0.9f}, false, trigger);
    e->AddComponent<CharacterController2D>();
    e->AddComponent<Walker>();
    e->AddComponent<ContactCounter>();
    return e;
}

void BM_LevelFrame(benchmark::State& state) {
    Runtime rt;
    PhysicsWorld world;
    rt.AddSystem(&world);
    for (int i = 0; i < 600; ++i) MakeBox(rt, static_cast<float>(i), -0.5f, {1, 1}, false, false);
    for (int i = 0; i < 150; ++i) {
        GameObject* b = MakeBox(rt, static_cast<float>(i * 4), 3.5f, {1, 1}, false, false);
        b->AddComponent<ContactCounter>();
    }
    for (int i = 0; i < 50; ++i)
        MakeBox(rt, static_cast<float>(i * 12 + 6), 1.0f, {2, 2}, false, false);  // pipes
    for (int i = 0; i < 20; ++i) {
        GameObject* f = MakeBox(rt, static_cast<float>(i * 30 + 15), 2, {3, 4}, false, true);  // areas
        f->AddComponent<ContactCounter>();
    }
    for (int i = 0; i < 41; ++i) MakeWalker(rt, static_cast<float>(i * 14 + 3), i == 0);
    for (int i = 0; i < 10; ++i) rt.Step();
    for (auto _ : state) rt.Step();
    state.counters["contacts"] = world.ContactCount();
    state.counters["colliders"] = world.ColliderCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// One whole frame of a level of N static colliders and always the same 20 walkers: a floor of
// 1×1 tiles, a brick (with a contact counter) over every third tile, two walls that keep the
// walkers on the first 60 units. The colliders beyond lie far from anything that moves, as most of
// a long level does, so the growth of the frame with N is what a collider costs when nothing
// touches it.
void BM_FrameWithColliders(benchmark::State& state) {
    const int colliders = static_cast<int>(state.range(0));
    Runtime rt;
    PhysicsWorld world;
    rt.AddSystem(&world);
    const int bricks = colliders / 4, floor = colliders - bricks - 2;
    for (int i = 0; i < floor; ++i) MakeBox(rt, static_cast<float>(i), -0.5f, {1, 1}, false, false);
    for (int i = 0; i < bricks; ++i) {
        MakeBox(rt, static_cast<float>(i * 3), 3.5f, {1, 1}, false, false)->AddComponent<ContactCounter>();
    }
    MakeBox(rt, -0.5f, 1, {1, 2}, false, false);
    MakeBox(rt, 61.5f, 1, {1, 2}, false, false);
    for (int i = 0; i < 20; ++i) MakeWalker(rt, static_cast<float>(i * 3) + 1.5f, false);
    for (int i = 0; i < 10; ++i) rt.Step();
    for (auto _ : state) rt.Step();
    state.counters["contacts"] = world.ContactCount();
    state.counters["colliders"] = world.ColliderCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithColliders)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
