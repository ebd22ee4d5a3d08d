#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "support/LogCapture.hpp"

// A long, seeded, random life of the frame loop: objects are made and destroyed, behaviours start
// routines and tweens, push events, destroy one another (and themselves) from every kind of
// callback, re-parent and deactivate objects. Nothing may crash or trip the sanitizers, every
// behaviour is destroyed exactly once, and after each round everything it made is gone again.
// BRICKLANDS_SOAK_FRAMES sets the number of frames (./test runs a short soak).
namespace {
constexpr long long DEFAULT_FRAMES = 20000;
constexpr int FRAMES_PER_ROUND = 400;
constexpr int OBJECTS_PER_ROUND = 60;
// Frames after a round's end in which tweens that no object owns run out (they last at most 1 s).
constexpr int SETTLE_FRAMES = 70;

struct Soak {
    std::mt19937 random{1337};
    std::vector<engine::Weak<engine::GameObject>> objects;
    std::map<long long, int> destroySteps;  // critter id -> OnDestroy calls
    long long nextId = 0;
    int liveCritters = 0;
    int liveRoutines = 0;  // coroutine frames that exist
    long long eventsHeard = 0;

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // A random object that still exists, or nullptr.
    engine::GameObject* AnyObject() {
        if (objects.empty()) return nullptr;
        return objects[static_cast<size_t>(Below(static_cast<int>(objects.size())))].Get();
    }
};
Soak* gSoak = nullptr;

// Lives in a routine's frame, so it counts the frames that have not been freed.
struct RoutineFrame {
    RoutineFrame() { ++gSoak->liveRoutines; }
    ~RoutineFrame() { --gSoak->liveRoutines; }
    RoutineFrame(const RoutineFrame&) = delete;
    RoutineFrame& operator=(const RoutineFrame&) = delete;
};

engine::GameObject* Spawn(engine::GameObject* parent);

class Critter : public BaseBehaviour {
public:
    Critter() : id(gSoak->nextId++) { ++gSoak->liveCritters; }
    ~Critter() override { --gSoak->liveCritters; }

    void Start() override {
        BaseBehaviour::Start();
        StartRoutine(Wander());
        StartTween();
    }
    void Update() override {
        Soak& s = *gSoak;
        if (s.Chance(0.01)) {
            GamePauseEvent pause(s.Chance(0.5));
            PushEvent(pause);
        }
        if (s.Chance(0.01)) Act();
        if (s.Chance(0.002)) StopAllRoutines();
        if (s.Chance(0.004)) StartRoutine(Blink());
    }
    void OnDestroy() override {
        BaseBehaviour::OnDestroy();
        ++gSoak->destroySteps[id];
        // Destroying from a destroy step is allowed too; so is making a new object.
        if (gSoak->Chance(0.05)) {
            if (engine::GameObject* o = gSoak->AnyObject()) o->runtime().Destroy(o);
        }
        if (gSoak->Chance(0.02)) Spawn(nullptr);
    }
    void EventGamePause(GamePauseEvent& e) {
        ++gSoak->eventsHeard;
        if (e.pause && gSoak->Chance(0.02)) Act();
    }

    const long long id;

protected:
    void DeclareEventHandlers(HandlerDeclarations& d) override {
        BaseBehaviour::DeclareEventHandlers(d);
        d.On(EventConst::GAME_PAUSE, this, &Critter::EventGamePause);
    }

private:
    // One random thing done to the world.
    void Act() {
        Soak& s = *gSoak;
        engine::Runtime& rt = gameObject()->runtime();
        engine::GameObject* other = s.AnyObject();
        switch (s.Below(9)) {
            case 0: rt.Destroy(gameObject()); break;
            case 1: if (other) rt.Destroy(other); break;
            case 2: rt.Destroy(this); break;
            case 3: if (other) transform().SetParent(&other->transform(), s.Chance(0.5)); break;
            case 4: transform().SetParent(nullptr); break;
            case 5: if (other) other->SetActive(!other->activeSelf()); break;
            case 6: Spawn(s.Chance(0.5) ? gameObject() : nullptr); break;
            case 7:
                if (other) {
                    if (auto* c = other->GetComponent<Critter>()) rt.Destroy(c);
                    rt.Destroy(other);
                }
                break;
            default: if (other) other->AddComponent<Critter>(); break;
        }
    }

    void StartTween() {
        Soak& s = *gSoak;
        engine::Weak<engine::GameObject> self(gameObject());
        switch (s.Below(3)) {
            case 0:
                engine::Tween::LocalMove(transform(), {float(s.Below(10)), float(s.Below(10)), 0}, 0.1 + s.Below(30) / 60.0)
                    .SetLoops(s.Chance(0.3) ? engine::ENDLESS_LOOPS : 1 + s.Below(3), engine::LoopType::Yoyo)
                    .OnComplete([self] {
                        if (auto* o = self.Get(); o && gSoak->Chance(0.3)) o->runtime().Destroy(o);
                    });
                break;
            case 1: {
                auto seq = engine::Tween::Sequence(gameObject());
                seq.Append(engine::Tween::Scale(transform(), {2, 2, 1}, 0.2));
                seq.AppendCallback([self] {
                    if (self.Get() && gSoak->Chance(0.2)) Spawn(nullptr);
                });
                seq.AppendInterval(0.1);
                seq.SetLoops(engine::ENDLESS_LOOPS);
                break;
            }
            default:
                // Owned by no object: its setter has to look the object up itself.
                engine::Tween::Value(0, 1, 0.2 + s.Below(40) / 60.0, [self](float v) {
                    if (auto* o = self.Get()) o->transform().localRotation = v * 90;
                });
                break;
        }
    }

    engine::Routine Wander() {
        RoutineFrame frame;
        for (;;) {
            co_await engine::WaitFrames{1 + gSoak->Below(30)};
            if (gSoak->Chance(0.1)) Act();
            if (gSoak->Chance(0.05)) co_await Blink();
            if (gSoak->Chance(0.05)) co_await engine::Wait(gSoak->Below(20) / 60.0);
        }
    }
    engine::Routine Blink() {
        RoutineFrame frame;
        for (int i = 0; i < 3; ++i) {
            transform().localScale.x = -transform().localScale.x;
            co_await engine::NextFrame();
        }
        if (gSoak->Chance(0.1)) StartTween();
    }
};

engine::GameObject* Spawn(engine::GameObject* parent) {
    engine::GameObject* o = engine::Runtime::Current().CreateObject("Critter", parent);
    o->AddComponent<Critter>();
    gSoak->objects.emplace_back(o);
    return o;
}

long long SoakFrames() {
    const char* text = std::getenv("BRICKLANDS_SOAK_FRAMES");
    const long long n = text ? std::atoll(text) : 0;
    return n > 0 ? n : DEFAULT_FRAMES;
}
}  // namespace

TEST(Soak, TheFrameLoopSurvivesRandomLivesAndLeavesNothingBehind) {
    Soak soak;
    gSoak = &soak;
    LogCapture log;
    {
        engine::Runtime runtime;
        runtime.Step();
        const int baseObjects = runtime.ObjectCount();
        const long long frames = SoakFrames();
        long long stepped = 0;
        for (int round = 0; stepped < frames; ++round) {
            for (int i = 0; i < OBJECTS_PER_ROUND; ++i) Spawn(i % 4 == 3 ? soak.AnyObject() : nullptr);
            for (int f = 0; f < FRAMES_PER_ROUND && stepped < frames; ++f, ++stepped) {
                runtime.Step();
                // A wandering routine each, and blinks that end within three frames.
                ASSERT_LE(soak.liveRoutines, 3 * soak.liveCritters + 10) << "routines pile up at frame " << stepped;
                if (soak.Chance(0.05)) Spawn(soak.AnyObject());
                std::erase_if(soak.objects, [](const engine::Weak<engine::GameObject>& w) { return !w.Get(); });
            }
            // The round ends: everything goes, and the world must be as empty as before it.
            for (auto& w : soak.objects) {
                if (auto* o = w.Get()) runtime.Destroy(o);
            }
            for (int f = 0; f < SETTLE_FRAMES; ++f) {
                runtime.Step();
                // Destroy steps may have made new objects: they go too.
                for (auto& w : soak.objects) {
                    if (auto* o = w.Get()) runtime.Destroy(o);
                }
            }
            soak.objects.clear();
            ASSERT_EQ(runtime.ObjectCount(), baseObjects) << "objects left after round " << round;
            ASSERT_EQ(soak.liveCritters, 0) << "behaviours left after round " << round;
            ASSERT_EQ(soak.liveRoutines, 0) << "routines left after round " << round;
            ASSERT_EQ(runtime.tweens().ActiveCount(), 0) << "tweens left after round " << round;
            ASSERT_EQ(EventManager::HandlerCount(EventConst::GAME_PAUSE), 0) << "handlers left after round " << round;
        }

    }
    gSoak = nullptr;
    for (auto& [id, calls] : soak.destroySteps) ASSERT_EQ(calls, 1) << "critter " << id << " destroyed " << calls << " times";
    EXPECT_GT(soak.destroySteps.size(), 1000u);
    EXPECT_GT(soak.eventsHeard, 0);
    for (auto& line : log.lines()) ADD_FAILURE() << "unexpected log line: " << line;
}
