/*
 * Runs the frame loop and decides when objects and behaviours come to life and when they are
 * freed. New behaviours get a creation number and go into the step lists, and Step walks those
 * lists in a fixed order. Destroying has two stages: Destroy only flags and queues, and
 * FlushDestroyed later runs OnDisable and OnDestroy and frees the memory. The step lists hold bare
 * pointers, so a behaviour must leave them before its object is freed. Callbacks may create, wake
 * or destroy things at nearly every point, hence the index loops, the swapped queues and the flags
 * set ahead of calls.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/TypeName.hpp"

namespace engine {
namespace {
// Set by the constructor, by Step for the length of a frame and by the destructor.
Runtime* gCurrent = nullptr;
// When at least this share of the objects goes at once (a scene change), one sweep of each list
// costs less than a look-up for each of them.
constexpr size_t SWEEP_SHARE = 8;
// Live runtimes, oldest first; the newest is current when another one ends.
std::vector<Runtime*>& LiveRuntimes() {
    // Built on first use, so it is ready even for a runtime made during static initialisation.
    static std::vector<Runtime*> live;
    return live;
}

// Visits a parent before its children. The child list is read after f has run on the parent, so
// children that f adds there are visited too. f must not free objects of the tree, as the copy
// holds bare pointers.
template <typename F>
void ForEachInTree(GameObject& root, F&& f) {
    f(root);
    // Copy: f may change the children list.
    std::vector<Transform*> children = root.transform().children();
    for (Transform* child : children) ForEachInTree(child->gameObject(), f);
}
}  // namespace

Runtime::Runtime()
    : tweens_(std::make_unique<TweenManager>()), scenes_(std::make_unique<SceneManager>(*this)) {
    // The last entry is the newest, which the destructor relies on when it picks the next current
    // runtime.
    LiveRuntimes().push_back(this);
    gCurrent = this;
}

Runtime::~Runtime() {
    // Runs the destroy steps of everything still alive, so services can save and unbind.
    gCurrent = this;
    tweens_->KillAll();
    std::vector<GameObject*> roots;
    // Roots are enough, since Destroy marks the whole tree below each.
    for (GameObject* o : objects_) {
        if (!o->transform().parent()) roots.push_back(o);
    }
    for (GameObject* root : roots) Destroy(root);
    FlushDestroyed();
    // Objects that destroy steps created meanwhile are still listed and are freed here, before the
    // states they may use.
    objects_.Clear();
    while (!states_.empty()) states_.pop_back();
    std::erase(LiveRuntimes(), this);
    // With A, B and C alive, ending C makes B current, while ending A makes C current.
    gCurrent = LiveRuntimes().empty() ? nullptr : LiveRuntimes().back();
}

Runtime& Runtime::Current() {
    if (!gCurrent) throw std::logic_error("no runtime exists");
    return *gCurrent;
}

bool Runtime::HasCurrent() { return gCurrent != nullptr; }


// typeid on a reference to a polymorphic object gives its most derived class, so the log names the
// concrete behaviour.
void Runtime::LogStepFailure(Behaviour& behaviour, const char* step, const char* what) {
    Log::Error(ShortTypeName(typeid(behaviour)) + "." + step + " on \"" + behaviour.gameObject()->name +
               "\" failed: " + what);
}

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    auto made = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* o = made.get();
    // Numbers only grow, so appending keeps the list sorted. The first object gets 1, and a
    // behaviour then added to it gets 2 from the same count.
    o->order_ = ++nextOrder_;
    objects_.PushBack(o->order_, std::move(made));
    // Passing false keeps the local values as they are, so the new object is placed relative to
    // its parent.
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
}

// A behaviour is in exactly one of the two lists. One destroyed this frame still counts until
// FlushDestroyed takes it out.
int Runtime::BehaviourCount() const { return static_cast<int>(behaviours_.LiveCount() + quietBehaviours_.LiveCount()); }

int Runtime::RoutineCount() const {
    int n = 0;
    for (auto* list : {&behaviours_, &quietBehaviours_}) {
        for (Behaviour* b : *list) n += b->RunningRoutineCount();
    }
    return n;
}

// Enters a new behaviour into its lists and wakes it if its object is active. On an inactive
// object Awake waits until OnActivationChanged finds the object active.
void Runtime::OnComponentAdded(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    b->order_ = ++nextOrder_;
    (b->frameSteps_ ? behaviours_ : quietBehaviours_).PushBack(b->order_, b);
    if (b->frameSteps_) {
        unstarted_.PushBack(b->order_, b);
        if (!b->asleep_) {
            // Rejoin also sets the membership flag, which Forget and OnSleepChanged read.
            if (b->updates_) Rejoin(updaters_, &Behaviour::inUpdaters_, *b);
            if (b->lateUpdates_) Rejoin(lateUpdaters_, &Behaviour::inLateUpdaters_, *b);
        }
    }
    if (awakeSuspended_ > 0) {
        pendingAwake_.push_back(b);
    } else if (b->gameObject()->activeInHierarchy()) {
        AwakeBehaviour(*b);
    }
}

// Falling asleep only raises a flag, because erasing here would shift lines under a running walk;
// Walk skips sleepers by itself.
void Runtime::OnSleepChanged(Behaviour& b) {
    if (!b.frameSteps_ || !b.IsAlive()) return;
    if (b.asleep_) {
        sleepersInLists_ = true;  // it leaves the lists before the next pass
        return;
    }
    // A behaviour that slept and woke before the next DropSleepers never left the list, so the
    // flag keeps it from being entered twice.
    if (b.updates_ && !b.inUpdaters_) Rejoin(updaters_, &Behaviour::inUpdaters_, b);
    if (b.lateUpdates_ && !b.inLateUpdaters_) Rejoin(lateUpdaters_, &Behaviour::inLateUpdaters_, b);
}

// Goes through Rejoin so that a routine started during the routines pass cannot upset that pass's
// cursor.
void Runtime::OnRoutineStarted(Behaviour& b) { Rejoin(routiners_, &Behaviour::inRoutiners_, b); }

void Runtime::Rejoin(CreationOrderList<Behaviour*>& list, bool Behaviour::*member, Behaviour& b) {
    b.*member = true;
    const size_t index = list.Insert(b.order_, &b);
    // Before the walk's place: it is passed already this frame; keep the walk on its behaviour.
    if (walking_ == &list && index <= walkCursor_) ++walkCursor_;
}

void Runtime::DropSleepers() {
    // Spares both sweeps in frames where nothing fell asleep.
    if (!sleepersInLists_) return;
    sleepersInLists_ = false;
    const auto drop = [](CreationOrderList<Behaviour*>& list, bool Behaviour::*member) {
        list.EraseIf([member](Behaviour* b) {
            if (!b->asleep_) return false;
            // Must be cleared with the removal, or OnSleepChanged would take the behaviour for
            // listed and never put it back.
            b->*member = false;
            return true;
        });
    };
    drop(updaters_, &Behaviour::inUpdaters_);
    drop(lateUpdaters_, &Behaviour::inLateUpdaters_);
}

template <typename F>
void Runtime::Walk(CreationOrderList<Behaviour*>& list, F&& fn) {
    // Erasing shifts lines, so it has to be done before the cursor is in use.
    DropSleepers();
    walking_ = &list;
    // The cursor is a member so that Rejoin can move it, and the line count is read again each
    // turn because callbacks may lengthen the list.
    for (walkCursor_ = 0; walkCursor_ < list.LineCount(); ++walkCursor_) {
        Behaviour* b = list.At(walkCursor_);
        // Made during the walk: not started, so it waits a frame.
        if (b && b->started_ && b->enabled_ && !b->asleep_ && b->IsAlive()) fn(*b);
    }
    walking_ = nullptr;
}

void Runtime::AwakeBehaviour(Behaviour& b) {
    if (b.awoken_ || !b.IsAlive()) return;
    // Set before the call, so an Awake that switches its own object off and on does not run twice.
    // An Awake that throws still counts as done.
    b.awoken_ = true;
    Guard(b, "Awake", [&] { b.Awake(); });
    // Checked again after Awake, which may have destroyed or disabled the behaviour or deactivated
    // its object. enabledCalled_ pairs each OnEnable with one later OnDisable.
    if (b.IsAlive() && b.enabled_ && !b.enabledCalled_ && b.gameObject()->activeInHierarchy()) {
        b.enabledCalled_ = true;
        Guard(b, "OnEnable", [&] { b.OnEnable(); });
    }
}

void Runtime::ResumeAwake() {
    // Suspensions nest: going from 2 to 1 returns here, and only going from 1 to 0 wakes the
    // waiting behaviours.
    if (awakeSuspended_ > 0 && --awakeSuspended_ > 0) return;
    std::vector<Behaviour*> pending;
    // Swapped out first, as an Awake may build another stored tree and fill pendingAwake_ during
    // the loop.
    pending.swap(pendingAwake_);
    for (Behaviour* b : pending) {
        // Those on inactive objects are dropped here and get their Awake from OnActivationChanged
        // later.
        if (b->IsAlive() && b->gameObject()->activeInHierarchy()) AwakeBehaviour(*b);
    }
}

void Runtime::OnActivationChanged(GameObject& root) {
    if (awakeSuspended_ > 0) {
        // The tree's awake pass looks at activation itself; only keep the flags true.
        ForEachInTree(root, [](GameObject& o) { o.activeInHierarchy_ = o.ComputeActiveInHierarchy(); });
        return;
    }
    ForEachInTree(root, [&](GameObject& o) {
        const bool active = o.ComputeActiveInHierarchy();
        // Leaves only this object; the walk still goes on to its children.
        if (active == o.activeInHierarchy_) return;
        o.activeInHierarchy_ = active;
        // Goes by index and reads the size each turn, because a callback may add components and
        // move the vector's storage.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
            if (!b || !b->IsAlive()) continue;
            if (active) {
                // The first activation runs Awake, which calls OnEnable itself; later ones need
                // OnEnable alone.
                if (!b->awoken_) {
                    AwakeBehaviour(*b);
                } else if (b->enabled_ && !b->enabledCalled_) {
                    b->enabledCalled_ = true;
                    Guard(*b, "OnEnable", [&] { b->OnEnable(); });
                }
            } else {
                // Deactivating an object ends its routines, as a player of the game expects
                // blinking and waiting to stop with a hidden object.
                b->StopAllRoutines();
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    Guard(*b, "OnDisable", [&] { b->OnDisable(); });
                }
            }
        }
    });
}

void Runtime::Destroy(GameObject* object) {
    // A dead object is queued already or lies in a tree that is, so a second request does nothing.
    if (!object || !object->IsAlive()) return;
    ForEachInTree(*object, [&](GameObject& o) { MarkDestroyed(o); });
    destroyQueue_.push_back(object);
}

// Runs at the request and again from FlushDestroyed, where it catches objects and components that
// joined the tree in between. ownerGoing_ keeps a component from being handled twice.
void Runtime::MarkDestroyed(GameObject& o) {
    o.destroyRequested_ = true;
    *o.life_ = false;
    for (auto& c : o.components_) {
        if (c->ownerGoing_) continue;
        // A component destroyed on its own before has had OnDestroyRequested already.
        const bool wasAlive = c->IsAlive();
        c->ownerGoing_ = true;
        *c->life_ = false;
        if (wasAlive) c->OnDestroyRequested();
    }
}

void Runtime::Destroy(Component* component) {
    // Tests the component's own request, not whether it is alive, so one whose object is going is
    // still queued; FlushDestroyed then leaves it to the object.
    if (!component || component->destroyRequested_) return;
    const bool wasAlive = component->IsAlive();
    component->destroyRequested_ = true;
    *component->life_ = false;
    if (wasAlive) component->OnDestroyRequested();
    componentDestroyQueue_.push_back(component);
}

void Runtime::DestroyImmediate(GameObject* object) {
    Destroy(object);
    // Empties the whole queue, so whatever else was destroyed earlier in the frame goes now too.
    FlushDestroyed();
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    // Only a root object survives scene changes; a child lives and ends with its parent.
    if (!object || object->transform().parent()) return;
    object->persistent_ = true;
}

// Repeats until both queues are empty, because destroy steps may request more. Each turn ends
// single components first, then whole trees.
void Runtime::FlushDestroyed() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            GameObject* o = c->gameObject();
            // A component whose object goes too ends with its object, below: once.
            if (o && o->destroyRequested_) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    Guard(*b, "OnDisable", [&] { b->OnDisable(); });
                }
                // A behaviour that never had Awake gets no OnDestroy.
                if (b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
                Forget(*b);
            }
            if (o) {
                // Frees the component, so its steps and Forget must come before.
                std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
                ++o->componentsVersion_;
            }
        }

        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        // What goes is flagged on the object itself, so the queues below ask one flag.
        std::vector<GameObject*> doomed;
        auto going = [](const GameObject* o) { return o && o->ending_; };
        auto endTree = [&](GameObject& root) {
            ForEachInTree(root, [&](GameObject& o) {
                // A child destroyed before its parent is reached twice, once as its own root and
                // once through the parent; its steps run only the first time.
                if (o.ending_) return;
                o.ending_ = true;
                doomed.push_back(&o);
                MarkDestroyed(o);
                for (size_t i = 0; i < o.components_.size(); ++i) {
                    auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
                    if (!b) continue;
                    if (b->enabledCalled_) {
                        b->enabledCalled_ = false;
                        Guard(*b, "OnDisable", [&] { b->OnDisable(); });
                    }
                    if (b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
                }
            });
        };
        for (GameObject* root : roots) endTree(*root);
        // Re-parenting may have moved objects out of a dying tree (they still go) or into one (they
        // go with their new parent): only the objects given a new parent this frame need a look,
        // again until nothing is left over (a destroy step may re-parent too).
        for (bool more = true; more;) {
            more = false;
            // By index, since a destroy step may re-parent and so lengthen the list.
            for (size_t i = 0; i < reparented_.size(); ++i) {
                GameObject* o = reparented_[i];
                if (o->ending_) continue;
                const Transform* parent = o->transform().parent();
                // The first case is a destroyed object moved out of its dying tree; the second is
                // a live one moved under a parent that goes.
                if (o->destroyRequested_ || (parent && parent->gameObject().ending_)) {
                    endTree(*o);
                    more = true;
                }
            }
        }
        for (GameObject* o : doomed) {
            const Transform* parent = o->transform().parent();
            // Only links to a surviving parent need cutting, or its child list would keep a
            // pointer to freed memory. Links between objects that both go are left.
            if (parent && !parent->gameObject().ending_) o->transform().DetachFromParent();
        }
        if (doomed.empty()) continue;
        tweens_->NoteObjectsGone();
        // Requests made during the destroy steps for what goes now are done.
        std::erase_if(destroyQueue_, going);
        // These filters read the objects, so they must run before RemoveObjects frees them; an
        // entry left behind would be read after that in the next turn.
        std::erase_if(componentDestroyQueue_, [&](Component* c) { return going(c->gameObject()); });
        std::erase_if(reparented_, going);
        RemoveObjects(doomed);
    }
    // May shift lines, so no walk may be in progress here.
    CloseEmptyLines();
    // Re-parenting matters only between a Destroy and its removal, which are in one frame.
    reparented_.clear();
}

void Runtime::RemoveObjects(std::vector<GameObject*>& doomed) {
    // With 1000 live objects, 124 going gives 992 and takes the look-ups; 125 gives 1000 and takes
    // the sweep.
    if (doomed.size() * SWEEP_SHARE < objects_.LiveCount()) {
        // Sorted by creation number so that the look-ups free in the same order as the sweep.
        std::sort(doomed.begin(), doomed.end(), [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
        for (GameObject* o : doomed) {
            for (auto& c : o->components_) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(*b);
            }
        }
        for (GameObject* o : doomed) objects_.Remove(o->order_);
        return;
    }
    const auto gone = [](const Behaviour* b) { return b->gameObject()->ending_; };
    for (auto* list : BehaviourLists()) list->EraseIf(gone);
    std::erase_if(pendingAwake_, gone);
    // Objects go last, because the test used for the behaviour lists reads the behaviour and its
    // object.
    objects_.EraseIf([](const std::unique_ptr<GameObject>& o) { return o->ending_; });
}

// Leaves the behaviour itself alive; the caller frees it afterwards. The membership flags spare
// look-ups in lists it is not in.
void Runtime::Forget(Behaviour& b) {
    if (!b.frameSteps_) {
        quietBehaviours_.Remove(b.order_);
    } else {
        behaviours_.Remove(b.order_);
        if (!b.started_) unstarted_.Remove(b.order_);
        if (b.inUpdaters_) updaters_.Remove(b.order_);
        if (b.inLateUpdaters_) lateUpdaters_.Remove(b.order_);
        if (b.inRoutiners_) routiners_.Remove(b.order_);
    }
    std::erase(pendingAwake_, &b);  // empty but while a stored tree is built
}

void Runtime::CloseEmptyLines() {
    objects_.CloseEmptyLinesIfMany();
    for (auto* list : BehaviourLists()) list->CloseEmptyLinesIfMany();
}

std::array<CreationOrderList<Behaviour*>*, 6> Runtime::BehaviourLists() {
    return {&behaviours_, &quietBehaviours_, &updaters_, &lateUpdaters_, &routiners_, &unstarted_};
}

// Of several objects with the same name, the one created first wins.
GameObject* Runtime::Find(std::string_view name, bool includeInactive) const {
    for (GameObject* o : objects_) {
        if (o->name == name && o->IsAlive() && (includeInactive || o->activeInHierarchy())) return o;
    }
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (GameObject* o : objects_) {
        if (o->tag == tag && o->IsAlive() && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_) {
        if (o->tag == tag && o->IsAlive() && o->activeInHierarchy()) out.push_back(o);
    }
    return out;
}

void Runtime::DestroySceneObjects() {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_) {
        // A persistent root keeps its whole tree, as its children are not roots and so are not
        // picked.
        if (!o->transform().parent() && !o->persistent_) roots.push_back(o);
    }
    for (GameObject* root : roots) Destroy(root);
    FlushDestroyed();
}

void Runtime::BroadcastApplicationPause(bool paused) {
    // Set before the callbacks, so they read the new state from ApplicationPaused.
    applicationPaused_ = paused;
    for (auto* list : {&behaviours_, &quietBehaviours_}) {
        // Counted once, so behaviours that a callback appends are not told.
        const size_t count = list->LineCount();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = list->At(i);
            if (b && b->IsAlive() && b->awoken_) Guard(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
        }
    }
}

void Runtime::AddSystem(RuntimeSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::RemoveSystem(RuntimeSystem* system) {
    // Leaves an empty slot instead of erasing, so a system may remove itself during RunPhase
    // without another being skipped.
    std::replace(systems_.begin(), systems_.end(), system, static_cast<RuntimeSystem*>(nullptr));
}

void Runtime::RunPhase(FramePhase phase) {
    // The size is read each turn, so a system added during a phase gets that same phase.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i]) systems_[i]->OnPhase(phase);
    }
}

void Runtime::Step() {
    // Put back at the end, so one runtime can step inside another's frame.
    Runtime* outer = gCurrent;
    gCurrent = this;

    ++frameCount_;
    // The count starts at -1, so the first Step is frame 0 with no time passed. At a timeScale of
    // 0.5, frame 1 adds 1/120 to time_ and 1/60 to unscaledTime_.
    if (frameCount_ == 0) {
        deltaTime_ = 0;
    } else {
        deltaTime_ = FIXED_DELTA * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += FIXED_DELTA;
    }

    // Queued work runs before the scene change, so a load it requests happens in this same frame.
    dispatcher_.Drain();
    scenes_->ApplyPending();
    RunPhase(FramePhase::Input);

    // Start walks only the behaviours not started yet (those made during it wait a frame).
    const size_t waiting = unstarted_.LineCount();
    for (size_t i = 0; i < waiting; ++i) {
        Behaviour* b = unstarted_.At(i);
        if (b && !b->started_ && b->awoken_ && b->IsAlive() && b->isActiveAndEnabled()) {
            b->started_ = true;
            Guard(*b, "Start", [&] { b->Start(); });
        }
    }
    // Behaviours that were disabled or inactive stay listed and are tried again next frame.
    unstarted_.EraseIf([](const Behaviour* b) { return b->started_; });
    RunPhase(FramePhase::Physics);
    Walk(updaters_, [this](Behaviour& b) {
        if (b.isActiveAndEnabled()) Guard(b, "Update", [&] { b.Update(); });
    });
    // A routine started during the pass has run to its first wait already: meeting it again in
    // the walk leaves it waiting, as its wait began this frame.
    walking_ = &routiners_;
    // Not done with Walk, because routines also run on behaviours that are asleep or disabled;
    // only an inactive object holds them back.
    for (walkCursor_ = 0; walkCursor_ < routiners_.LineCount(); ++walkCursor_) {
        Behaviour* b = routiners_.At(walkCursor_);
        if (b && !b->routines_.empty() && b->IsAlive() && b->gameObject()->activeInHierarchy()) b->StepRoutines();
    }
    walking_ = nullptr;
    if (routinersIdle_) {
        routinersIdle_ = false;
        // Erased after the pass, when no cursor depends on the lines.
        routiners_.EraseIf([](Behaviour* b) {
            if (!b->routines_.empty()) return false;
            b->inRoutiners_ = false;
            return true;
        });
    }
    tweens_->Step(frameCount_ == 0 ? 0 : FIXED_DELTA * timeScale_, frameCount_ == 0 ? 0 : FIXED_DELTA);
    Walk(lateUpdaters_, [this](Behaviour& b) {
        if (b.isActiveAndEnabled()) Guard(b, "LateUpdate", [&] { b.LateUpdate(); });
    });
    // Comes before Render, so removed objects are gone when the render systems run.
    FlushDestroyed();
    RunPhase(FramePhase::Render);

    gCurrent = outer;
}

}  // namespace engine
