#pragma once
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CreationOrderList.hpp"
#include "engine/core/MainThreadDispatcher.hpp"
#include "engine/core/Tween.hpp"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class SceneManager;

// The phases of a frame that platform systems (input, physics, rendering, audio) hook into.
enum class FramePhase { Input, Physics, Render };

class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void OnPhase(FramePhase phase) = 0;
};

// The frame loop and the owner of every game object. One runtime is current at a time (the game's,
// or a test's); class-wide helpers such as GameObject::Find and Time reach it through Current().
//
// One Step() is one frame of FIXED_DELTA game seconds (scaled by timeScale), in this order:
//   1. the clock advances (frame 0 starts at time 0);
//   2. work queued on the main-thread dispatcher runs;
//   3. a requested scene change happens (the old scene's objects are destroyed, the new built);
//   4. Input systems;
//   5. Start of behaviours that have not started yet and are enabled on active objects;
//   6. Physics systems (trigger contacts call OnTriggerEnter2D/Stay/Exit);
//   7. Update of every started, enabled behaviour on an active object that is not asleep, in
//      creation order (a behaviour whose class has no Update of its own is not walked);
//   8. routines whose waits are over resume (behaviours in creation order; asleep ones too);
//   9. tweens advance;
//  10. LateUpdate (as Update);
//  11. objects and components destroyed during the frame are removed (OnDestroy runs here), at
//      a cost of what is removed, not of what the scene holds;
//  12. Render systems.
class Runtime {
public:
    static constexpr double FIXED_DELTA = 1.0 / 60.0;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; there must be one (tests make their own).
    static Runtime& Current();
    static bool HasCurrent();

    void Step();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Clock.
    long long frameCount() const { return frameCount_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return deltaTime_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroy takes effect at the end of the frame: the object (with its children) stops being
    // found and updated, and handles to it read empty, at once; it is freed at the frame's end.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys now; only for the scene change and the runtime's end.
    void DestroyImmediate(GameObject* object);
    // Marks a root object to survive scene changes (a child lives with its parent: no effect).
    void DontDestroyOnLoad(GameObject* object);
    // Every object in creation order, as GameObject*; those destroyed this frame are there until
    // its end (ask IsAlive).
    const CreationOrderList<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    int ObjectCount() const { return static_cast<int>(objects_.LiveCount()); }
    // Live behaviours, and the routines they run (soak tests count them).
    int BehaviourCount() const;
    int RoutineCount() const;
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // While building a stored tree, Awake waits until the whole tree exists and its fields are set.
    void SuspendAwake() { ++awakeSuspended_; }
    void ResumeAwake();

    // Destroys every object that is not marked to survive scene changes.
    void DestroySceneObjects();
    // Tells every behaviour that the application was paused or resumed by the system.
    void BroadcastApplicationPause(bool paused);
    // The application is paused by the system (its window away) since the last broadcast.
    bool ApplicationPaused() const { return applicationPaused_; }

    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    TweenManager& tweens() { return *tweens_; }
    SceneManager& scenes() { return *scenes_; }

    void AddSystem(RuntimeSystem* system);
    void RemoveSystem(RuntimeSystem* system);

    // The runtime's one T: made (default-constructed) on first use and destroyed with the runtime,
    // after its objects, newest first. What lives across scenes (the chosen level, the player's
    // record, a service's flags) is kept here rather than in class-wide fields, so that a new
    // runtime starts from nothing, as a fresh process would.
    template <typename T>
    T& State();

    // Runs fn and logs an exception it throws, naming the behaviour and the step.
    template <typename F>
    void Guard(Behaviour& behaviour, const char* step, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogStepFailure(behaviour, step, e.what());
        }
    }

private:
    friend class GameObject;
    friend class Behaviour;
    void OnComponentAdded(Component& component);
    void AwakeBehaviour(Behaviour& behaviour);
    void OnActivationChanged(GameObject& root);
    void OnSleepChanged(Behaviour& behaviour);
    void OnRoutineStarted(Behaviour& behaviour);
    // Puts an awake behaviour back into a step's list at its creation-order place.
    void Rejoin(CreationOrderList<Behaviour*>& list, bool Behaviour::*member, Behaviour& behaviour);
    // Leaves the asleep behaviours out of the step lists; only between passes.
    void DropSleepers();
    template <typename F>
    void Walk(CreationOrderList<Behaviour*>& list, F&& fn);
    void MarkDestroyed(GameObject& object);
    void FlushDestroyed();
    // Takes objects that go, and their behaviours, out of every list and frees them in creation
    // order: a look-up each when few go (its lines stay empty for a while), a sweep when many do.
    void RemoveObjects(std::vector<GameObject*>& doomed);
    // Takes one behaviour out of every list it is in, by a look-up in each.
    void Forget(Behaviour& behaviour);
    void CloseEmptyLines();
    std::array<CreationOrderList<Behaviour*>*, 6> BehaviourLists();
    void RunPhase(FramePhase phase);
    static void LogStepFailure(Behaviour& behaviour, const char* step, const char* what);

    long long frameCount_ = -1;
    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double timeScale_ = 1;
    bool quitRequested_ = false;

    // Every list below is in creation order and keyed by the creation numbers of objects and
    // behaviours (one count for both), so that taking one out is a look-up, not a sweep.
    CreationOrderList<std::unique_ptr<GameObject>> objects_;
    CreationOrderList<Behaviour*> behaviours_;
    CreationOrderList<Behaviour*> quietBehaviours_;  // those without frame steps (colliders)
    // Of behaviours_, those whose class has Update (LateUpdate) and that are awake; one that falls
    // asleep leaves at the start of the next pass.
    CreationOrderList<Behaviour*> updaters_;
    CreationOrderList<Behaviour*> lateUpdaters_;
    // Of behaviours_, those running routines; one whose last routine ended leaves after the
    // routines pass.
    CreationOrderList<Behaviour*> routiners_;
    bool routinersIdle_ = false;
    bool sleepersInLists_ = false;
    unsigned long long nextOrder_ = 0;
    // The step list being walked and the walk's place in it, so that a behaviour woken during the
    // walk is met later in it or not at all, as its place says.
    CreationOrderList<Behaviour*>* walking_ = nullptr;
    size_t walkCursor_ = 0;
    CreationOrderList<Behaviour*> unstarted_;  // of behaviours_, those not started yet
    std::vector<Behaviour*> pendingAwake_;
    int awakeSuspended_ = 0;
    bool applicationPaused_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> reparented_;  // given a new parent since the last removal
    std::vector<Component*> componentDestroyQueue_;
    std::vector<RuntimeSystem*> systems_;
    MainThreadDispatcher dispatcher_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneManager> scenes_;
    template <typename T>
    static inline const char stateKey_ = 0;  // its address names T's slot
    struct StateSlot {
        const void* key;
        std::unique_ptr<void, void (*)(void*)> value;
    };
    std::vector<StateSlot> states_;
};

// The class-wide clock the behaviours read (the current runtime's).
struct Time {
    static double time() { return Runtime::Current().time(); }
    static double unscaledTime() { return Runtime::Current().unscaledTime(); }
    static float deltaTime() { return static_cast<float>(Runtime::Current().deltaTime()); }
    static long long frameCount() { return Runtime::Current().frameCount(); }
    static double timeScale() { return Runtime::Current().timeScale(); }
    static void SetTimeScale(double scale) { Runtime::Current().SetTimeScale(scale); }
};

}  // namespace engine

#include "engine/core/GameObject.hpp"

namespace engine {
template <typename T>
T& Runtime::State() {
    for (StateSlot& slot : states_) {
        if (slot.key == &stateKey_<T>) return *static_cast<T*>(slot.value.get());
    }
    T* made = new T();
    states_.push_back({&stateKey_<T>, {made, [](void* p) { delete static_cast<T*>(p); }}});
    return *made;
}

template <typename T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* o : objects_) {
        if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->template GetComponents<T>()) out.push_back(t);
    }
    return out;
}
}  // namespace engine
