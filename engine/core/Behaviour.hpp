#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Collider2D;

using RoutineId = std::uint64_t;

// A component with life steps. Within a frame the runtime calls them in this order (see
// docs/ARCHITECTURE.md): Start of new behaviours, trigger contacts, Update, routines, tweens,
// LateUpdate, then destroys. Awake runs when the behaviour is added to an active object (for a
// stored tree: once the whole tree is built), OnEnable after it, OnDestroy when it is destroyed.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base steps do nothing. A behaviour whose class does not override one is left out of
    // that step's pass (see LearnFrameSteps), so an override may call a base that has none.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}  // as Update
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // Runs the routine at once up to its first wait and keeps it until it ends or is stopped.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Resumes every routine whose wait is over; called by the runtime once per frame.
    void StepRoutines();

    // An asleep behaviour is left out of the Update and LateUpdate passes (its routines still
    // run): what is out of play, such as an enemy and its animator before the camera wakes the
    // enemy, costs the passes nothing. Woken, it takes its place in creation order again, in the
    // pass that is running if that has not come to it yet.
    void SetAsleep(bool asleep);
    bool asleep() const { return asleep_; }

    // Tells the behaviour which of Update, LateUpdate and OnTriggerStay2D its class T (or a
    // class between T and Behaviour) overrides; the others are never called on it. Done when a
    // component is made by type (GameObject::AddComponent<T>, the component registry); a
    // behaviour added otherwise keeps every step, which costs time but never changes play.
    template <typename T>
    static void LearnFrameSteps(T& behaviour) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        Behaviour& b = behaviour;
        b.updates_ = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        b.lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
        b.hearsTriggerStays_ = !std::is_same_v<decltype(&T::OnTriggerStay2D), void (Behaviour::*)(Collider2D&)>;
    }

protected:
    // For behaviours with no Start, Update or LateUpdate and no routines (colliders, markers):
    // called in the constructor, it keeps them out of the frame's passes, which is most of the
    // frame's cost in a level of hundreds of colliders.
    void SkipFrameSteps() { frameSteps_ = false; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class PhysicsWorld;
    struct RunningRoutine {
        RoutineId id;
        Routine routine;
    };
    // Drives one routine until it waits again; false when it has ended.
    bool Advance(Routine::Handle root);
    void StepRoutinesCleanup();
    static bool WaitIsOver(const Routine::promise_type& p);

    std::vector<RunningRoutine> routines_;
    std::vector<RoutineId> stopRequests_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable was the last of OnEnable/OnDisable called
    bool steppingRoutines_ = false;
    bool frameSteps_ = true;
    bool updates_ = true;            // false: the class has the base Update
    bool lateUpdates_ = true;        // false: the class has the base LateUpdate
    bool hearsTriggerStays_ = true;  // false: the class has the base OnTriggerStay2D
    bool asleep_ = false;
    bool inUpdaters_ = false;      // in the runtime's Update list (asleep ones leave it lazily)
    bool inLateUpdaters_ = false;  // in the runtime's LateUpdate list
    bool inRoutiners_ = false;     // in the runtime's list of behaviours with routines
    unsigned long long order_ = 0;  // creation number: the key of its lines in the runtime's lists
};

}  // namespace engine
