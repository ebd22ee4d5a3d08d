/*
 * Drives a component's coroutines and its enable and sleep switches. Awaiting a wait only writes
 * its kind and its end into the coroutine's promise; StepRoutines later has Advance resume the
 * innermost coroutine of each chain whose wait is over. Ended and stopped routines go into a list
 * of stop requests and are erased only when no stepping is under way, since the one to erase may
 * be the one running. Enable callbacks go through the runtime's Guard.
 */
#include "engine/core/Behaviour.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"

namespace engine {
namespace {
// Timed waits end within this margin, so that k frames of 1/60 s always end a wait of k/60 s.
constexpr double WAIT_EPSILON = 1e-6;
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    // Only links the two; Advance follows the link and runs the child.
    parent.promise().child = child;
    parent.promise().waitKind = WaitKind::Child;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Runtime& rt = Runtime::Current();
    auto& p = h.promise();
    p.waitKind = unscaled ? Routine::WaitKind::UnscaledTime : Routine::WaitKind::ScaledTime;
    // The end is fixed here, on the clock that WaitIsOver will read for this kind.
    p.waitUntil = (unscaled ? rt.unscaledTime() : rt.time()) + seconds;
    p.suspendFrame = rt.frameCount();
}

void WaitFrames::await_suspend(Routine::Handle h) const {
    Runtime& rt = Runtime::Current();
    auto& p = h.promise();
    p.waitKind = Routine::WaitKind::Frames;
    // One frame awaited on frame 10 ends on frame 11. Zero frames also end on 11, because no wait
    // ends on the frame it began.
    p.waitFrame = rt.frameCount() + frames;
    p.suspendFrame = rt.frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.waitKind = Routine::WaitKind::Until;
    p.condition = condition;
    p.suspendFrame = Runtime::Current().frameCount();
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* o = gameObject();
    // Before Awake, or on an inactive object, only the flag changes and no callback runs.
    if (!o || !awoken_ || !o->activeInHierarchy()) return;
    if (value && !enabledCalled_) {
        // Set before the callback, so a nested SetEnabled(false) inside OnEnable sees the pair as
        // open and calls OnDisable.
        enabledCalled_ = true;
        o->runtime().Guard(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        o->runtime().Guard(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Behaviour::SetAsleep(bool asleep) {
    if (asleep_ == asleep) return;
    asleep_ = asleep;
    if (GameObject* o = gameObject()) o->runtime().OnSleepChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    // Shared by all behaviours and raised before use, so ids start at 1 and 0 can mean no routine.
    static RoutineId nextId = 0;
    if (!routine.handle() || !IsAlive()) return 0;
    const RoutineId id = ++nextId;
    // Taken before the move; the running routine may start others and so make routines_
    // reallocate.
    Routine::Handle root = routine.handle();
    routines_.push_back({id, std::move(routine)});
    if (!inRoutiners_ && frameSteps_) gameObject()->runtime().OnRoutineStarted(*this);
    // A routine may start another while it runs. Restoring the old value keeps the inner call from
    // erasing routines while the outer one is still stepping.
    const bool wasStepping = steppingRoutines_;
    steppingRoutines_ = true;
    const bool running = Advance(root);
    steppingRoutines_ = wasStepping;
    if (!running) stopRequests_.push_back(id);
    if (!steppingRoutines_) StepRoutinesCleanup();
    // A routine that ended in its first run has no id to stop.
    return running ? id : 0;
}

void Behaviour::StopRoutine(RoutineId id) {
    if (id == 0) return;
    stopRequests_.push_back(id);
    if (!steppingRoutines_) StepRoutinesCleanup();
}

void Behaviour::StopAllRoutines() {
    for (auto& r : routines_) stopRequests_.push_back(r.id);
    if (!steppingRoutines_) StepRoutinesCleanup();
}

int Behaviour::RunningRoutineCount() const {
    int count = 0;
    for (auto& r : routines_) {
        // Stopped routines may still be in the list until the cleanup, so they are not counted.
        if (std::find(stopRequests_.begin(), stopRequests_.end(), r.id) == stopRequests_.end()) ++count;
    }
    return count;
}

void Behaviour::StepRoutinesCleanup() {
    if (stopRequests_.empty()) return;
    std::vector<RoutineId> stops;
    // Requests made during the erase land in the emptied list, not in the one being searched.
    stops.swap(stopRequests_);
    std::erase_if(routines_, [&](const RunningRoutine& r) {
        return std::find(stops.begin(), stops.end(), r.id) != stops.end();
    });
    if (routines_.empty() && inRoutiners_ && gameObject()) gameObject()->runtime().routinersIdle_ = true;
}

bool Behaviour::WaitIsOver(const Routine::promise_type& p) {
    Runtime& rt = Runtime::Current();
    if (p.waitKind == Routine::WaitKind::None) return true;
    // Keeps a wait from ending on the frame it began, even one of 0 seconds or with a condition
    // that already holds.
    if (rt.frameCount() <= p.suspendFrame) return false;
    switch (p.waitKind) {
        case Routine::WaitKind::ScaledTime: return rt.time() + WAIT_EPSILON >= p.waitUntil;
        case Routine::WaitKind::UnscaledTime: return rt.unscaledTime() + WAIT_EPSILON >= p.waitUntil;
        case Routine::WaitKind::Frames: return rt.frameCount() >= p.waitFrame;
        case Routine::WaitKind::Until: return p.condition && p.condition();
        default: return true;
    }
}

bool Behaviour::Advance(Routine::Handle root) {
    for (;;) {
        Routine::Handle h = root;
        Routine::Handle parent;
        // Only the innermost unfinished child can go on; those above it are waiting for it.
        while (h.promise().child && !h.promise().child.done()) {
            parent = h;
            h = h.promise().child;
        }
        if (h.promise().waitKind == Routine::WaitKind::Child) {
            // The awaited child has ended: go on with this routine.
            h.promise().child = {};
            h.promise().waitKind = Routine::WaitKind::None;
        }
        if (!WaitIsOver(h.promise())) return true;
        // Cleared before resuming, so that afterwards it holds only what the coroutine awaited in
        // this run.
        h.promise().waitKind = Routine::WaitKind::None;
        h.resume();
        // An error in a child ends the whole chain: it is logged here, and the parent is not
        // resumed.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine of " + ShortTypeName(typeid(*this)) + " failed: " + e.what());
            } catch (...) {
                Log::Error("Routine of " + ShortTypeName(typeid(*this)) + " failed");
            }
            return false;
        }
        if (!h.done()) {
            if (h.promise().waitKind == Routine::WaitKind::Child) continue;  // run the child at once
            return true;
        }
        // The root has no parent to go on with, so the routine is over.
        if (h == root) return false;
        // A child ended: its parent goes on in the same frame.
        parent.promise().child = {};
        parent.promise().waitKind = Routine::WaitKind::None;
    }
}

void Behaviour::StepRoutines() {
    if (routines_.empty()) return;
    steppingRoutines_ = true;
    // Index loop: a routine may start others (appended, first run already done) or stop any.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        const RoutineId id = routines_[i].id;
        // An earlier routine in this pass may have stopped this one; it must not run again.
        if (std::find(stopRequests_.begin(), stopRequests_.end(), id) != stopRequests_.end()) continue;
        if (!Advance(routines_[i].routine.handle())) stopRequests_.push_back(id);
        // The routine may have destroyed its own behaviour; the rest are then not resumed.
        if (!IsAlive()) break;
    }
    steppingRoutines_ = false;
    StepRoutinesCleanup();
}

}  // namespace engine
