#pragma once
#include <cstdint>
#include <memory>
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
    // The base steps do nothing; the first call marks the behaviour, so that the frame's pass
    // goes by it from then on without looking at its object.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) { hearsTriggerStays_ = false; }  // as Update
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // Runs the routine at once up to its first wait and keeps it until it ends or is stopped.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Resumes every routine whose wait is over; called by the runtime once per frame.
    void StepRoutines();

    // An asleep behaviour is passed over by Update and LateUpdate (its routines still run):
    // what is out of play, such as an enemy's animator before the camera wakes the enemy, costs
    // the pass one flag.
    void SetAsleep(bool asleep) { asleep_ = asleep; }
    bool asleep() const { return asleep_; }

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
    bool updates_ = true;      // false: Update is the base one
    bool lateUpdates_ = true;  // false: LateUpdate is the base one
    bool hearsTriggerStays_ = true;  // false: OnTriggerStay2D is the base one
    bool asleep_ = false;
};

}  // namespace engine
