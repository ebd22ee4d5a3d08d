/*
 * Advances tweens by absolute time. The factories build a node out of closures and hand it to the
 * manager, which owns it, while handles hold it weakly and do nothing once it is gone. Each step
 * adds the frame time to a node's elapsed time and calls Render, which turns that time into a loop
 * position and then into eased progress, or into child times for a sequence. As drawing needs only
 * the elapsed time, a sleeper can be passed by and later placed with one Render after CatchUp.
 * During a step running_ keeps its shape: new nodes wait in adding_ and detached ones become null.
 */
#include "engine/core/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

// Progress is clamped on the way in but not on the way out: the Back eases leave 0..1 on purpose,
// as InBack at 0.5 gives about -0.088. Setters must accept such values. The halves of the InOut
// curves meet at 0.5, so there is no jump in the middle.
float EaseValue(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float PI = 3.14159265358979f;
    constexpr float BACK = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine: return 1 - std::cos(t * PI / 2);
        case Ease::OutSine: return std::sin(t * PI / 2);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
        case Ease::InBack: return t * t * ((BACK + 1) * t - BACK);
        case Ease::OutBack: { float u = t - 1; return u * u * ((BACK + 1) * u + BACK) + 1; }
        // Four parabolas of equal steepness, each shifted so that its lowest point is in the
        // middle of its stretch. The second runs from 1/2.75 to 2/2.75, dips to 0.75 and is back
        // at 1 on both ends, so the pieces join without a gap.
        case Ease::OutBounce: {
            if (t < 1 / 2.75f) return 7.5625f * t * t;
            if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
            if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
            t -= 2.625f / 2.75f;
            return 7.5625f * t * t + 0.984375f;
        }
    }
    return t;
}

// One tween or sequence. Times are in seconds of the clock the node runs on.
struct TweenNode {
    double duration = 0;  // one play, without the delay (sequences: end of their last item)
    double delay = 0;
    double elapsed = 0;  // including the delay
    // Lets Wake skip drawing when no time has passed since the last placement.
    double drawnAt = 0;  // elapsed when it was last put in place
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    // Set by the first render past the delay, so start values are read when motion begins and not
    // when the tween is made.
    bool started = false;
    bool paused = false;
    // A killed node may stay in its list for a while; the loops pass over it until the step's end
    // or a sweep removes it.
    bool killed = false;
    // Tells a node that never had an owner from one whose owner was destroyed, as the weak handle
    // reads empty in both cases.
    bool hasOwner = false;
    bool item = false;    // an item of a sequence, stepped by it
    bool asleep = false;  // passed by until woken (Tween::Sleep)
    long long sleepIndex = -1;  // its place among the manager's sleepers, -1 when not there
    long long steppedTo = 0;    // the last step whose frame time is in elapsed (or was paused)
    TweenManager* manager = nullptr;
    Weak<GameObject> owner;
    std::function<void()> onStart;  // captures the start values
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    struct Item {
        double start = 0;
        std::shared_ptr<TweenNode> node;
        std::function<void()> callback;
    };
    bool isSequence = false;
    std::vector<Item> items;
    // The -1 lies before every item, so a callback placed at 0 counts as crossed on the first
    // render.
    double lastLocal = -1;  // sequence position at the previous render, for callbacks
    // Where the next Join puts its item.
    double lastItemStart = 0;

    bool Endless() const { return loops < 0 || loops >= ENDLESS_LOOPS; }
    // With delay 1, duration 2 and 3 loops this is 7. Infinity for endless tweens means the test
    // for completion can never succeed.
    double Total() const {
        return Endless() ? std::numeric_limits<double>::infinity() : delay + duration * loops;
    }
    bool OwnerGone() const { return hasOwner && !owner.Get(); }

    // Puts the node where it is `t` seconds after it began (delay included).
    void Render(double t) {
        // Example with delay 1, duration 2 and 3 loops: t = 4.5 gives e = 3.5, loop index 1 and
        // local 1.5, which a yoyo mirrors to 0.5.
        double e = t - delay;
        // Still in the delay: the target is not touched and the start values are not yet captured.
        if (e < 0) return;
        double local;
        int loopIndex;
        // Keeps a zero duration out of the division below; RenderLocal then takes the progress as
        // 1.
        if (duration <= 0) {
            loopIndex = Endless() ? 0 : loops - 1;
            local = 0;
        } else if (!Endless() && e >= duration * loops) {
            // The end is held at the last loop's full length. Without this case, e = 6 with
            // duration 2 and 3 loops would come out as loop 3 at local 0, and the target would
            // jump back to its start.
            loopIndex = loops - 1;
            local = duration;
        } else {
            loopIndex = static_cast<int>(std::floor(e / duration));
            local = e - loopIndex * duration;
        }
        // Odd loops run backwards, so a yoyo with an even loop count ends where it began.
        if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) local = duration - local;
        RenderLocal(local, loopIndex);
    }

    void RenderLocal(double local, int loopIndex) {
        if (!started) {
            started = true;
            if (onStart) onStart();
        }
        if (!isSequence) {
            const double p = duration > 0 ? local / duration : 1.0;
            if (apply) apply(EaseValue(ease, static_cast<float>(p)));
            return;
        }
        // Starting again from -1 lets the callbacks fire in the new loop too: going from 2.9 to
        // 0.1 makes one at 0 due again.
        if (loopType == LoopType::Restart && local < lastLocal) lastLocal = -1;  // a new loop began
        // Items not reached in this loop go back to their start, the last first, so that items
        // sharing a target leave it where the earliest of them begins; then the reached ones play.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // Items that never started have moved nothing and hold no start values, so they are
            // left alone.
            if (it->node && it->node->started && local < it->start && !it->node->killed && !it->node->OwnerGone()) {
                it->node->Render(0);
            }
        }
        for (Item& item : items) {
            if (item.callback) {
                // The range is open at the previous position and closed at the current one, so a
                // callback at 1.0 fires once when a frame goes from 0.98 to 1.01, however long the
                // frame. The backward loops of a yoyo fire none.
                const bool crossed = loopType == LoopType::Yoyo && loopIndex % 2 == 1
                                         ? false
                                         : (lastLocal < item.start && local >= item.start);
                if (crossed) item.callback();
            } else if (item.node && !item.node->killed && !item.node->OwnerGone() && local >= item.start) {
                // The child gets its time within the sequence as its own elapsed time, delay
                // included. Once past its end it is drawn there again on each render, and with a
                // shared target the later item in the list wins.
                item.node->Render(local - item.start);
            }
        }
        lastLocal = local;
    }
};

namespace {
TweenManager& Manager() { return Runtime::Current().tweens(); }

std::shared_ptr<TweenNode> MakeNode(double duration, GameObject* owner) {
    auto node = std::make_shared<TweenNode>();
    node->duration = std::max(0.0, duration);
    if (owner) {
        node->hasOwner = true;
        node->owner = owner;
    }
    return node;
}

// A tween that moves a vector from its value at the start to `to`.
Tween VectorTween(Transform& target, double duration, std::function<Vec3()> get, std::function<void(Vec3)> set,
                  Vec3 to) {
    auto node = MakeNode(duration, &target.gameObject());
    // Both closures share this cell: onStart fills it and apply reads it. A plain captured value
    // would be a separate copy in each of them.
    auto from = std::make_shared<Vec3>();
    node->onStart = [from, get] { *from = get(); };
    node->apply = [from, set, to](float p) { set(Vec3::Lerp(*from, to, p)); };
    return Manager().Add(node);
}
}  // namespace

// The setters here hold a raw pointer to the transform. It is good only while the owning object
// lives, which is why Step, Wake and sequences test the owner before they render.
Tween Tween::Move(Transform& target, Vec3 to, double duration) {
    Transform* t = &target;
    return VectorTween(target, duration, [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, to);
}

Tween Tween::LocalMove(Transform& target, Vec3 to, double duration) {
    Transform* t = &target;
    return VectorTween(target, duration, [t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; }, to);
}

// Writes one axis only, so a tween on another axis of the same transform can run beside it. The
// zeros in the target vector are interpolated but not used.
Tween Tween::LocalMoveX(Transform& target, float to, double duration) {
    Transform* t = &target;
    return VectorTween(target, duration, [t] { return t->localPosition; },
                       [t](Vec3 v) { t->localPosition.x = v.x; }, Vec3{to, 0, 0});
}

Tween Tween::LocalMoveY(Transform& target, float to, double duration) {
    Transform* t = &target;
    return VectorTween(target, duration, [t] { return t->localPosition; },
                       [t](Vec3 v) { t->localPosition.y = v.y; }, Vec3{0, to, 0});
}

Tween Tween::Scale(Transform& target, Vec3 to, double duration) {
    Transform* t = &target;
    return VectorTween(target, duration, [t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, to);
}

// The alpha target has no life check of its own, so it must live at least as long as the owner.
Tween Tween::Fade(GameObject& owner, AlphaTarget& target, float to, double duration) {
    auto node = MakeNode(duration, &owner);
    auto from = std::make_shared<float>(0.0f);
    AlphaTarget* a = &target;
    node->onStart = [from, a] { *from = a->GetAlpha(); };
    node->apply = [from, a, to](float p) { a->SetAlpha(Lerp(*from, to, p)); };
    return Manager().Add(node);
}

// The start is given, so there is nothing to capture. Without an owner it runs until it ends or is
// killed, and whatever the setter refers to must last that long.
Tween Tween::Value(float from, float to, double duration, std::function<void(float)> setter, GameObject* owner) {
    auto node = MakeNode(duration, owner);
    node->apply = [from, to, setter = std::move(setter)](float p) { setter(Lerp(from, to, p)); };
    return Manager().Add(node);
}

// Starts empty with length 0 and grows as items are added. It is registered at once but first
// stepped in the next step, which leaves the caller time to fill it.
Tween Tween::Sequence(GameObject* owner) {
    auto node = MakeNode(0, owner);
    node->isSequence = true;
    return Manager().Add(node);
}

#define WITH_NODE(body)                  \
    if (auto n = node_.lock()) { body; } \
    return *this

Tween& Tween::SetEase(Ease ease) { WITH_NODE(n->ease = ease); }
Tween& Tween::SetLoops(int loops, LoopType type) {
    WITH_NODE(n->loops = loops == 0 ? 1 : loops; n->loopType = type);
}
Tween& Tween::SetDelay(double seconds) { WITH_NODE(n->delay = std::max(0.0, seconds)); }
Tween& Tween::SetUnscaled(bool unscaled) { WITH_NODE(n->unscaled = unscaled); }
Tween& Tween::OnComplete(std::function<void()> callback) { WITH_NODE(n->onComplete = std::move(callback)); }
Tween& Tween::OnUpdate(std::function<void()> callback) { WITH_NODE(n->onUpdate = std::move(callback)); }

// Appending 2 s and then 1 s to an empty sequence puts the items at 0 and 2 and makes it 3 s long.
// The child's length is read here once, so its delay and loops must be set before. An endless
// child adds no length.
Tween& Tween::Append(Tween tween) {
    auto n = node_.lock();
    auto child = tween.node_.lock();
    // A sequence inside itself would render without end and keep itself alive.
    if (!n || !child || !n->isSequence || child == n) return *this;
    // The sequence owns and drives the child from here on; left in the manager's list it would be
    // advanced twice.
    Manager().Detach(child);
    child->item = true;
    n->lastItemStart = n->duration;
    n->items.push_back({n->duration, child, nullptr});
    n->duration += child->Endless() ? 0 : child->Total();
    return *this;
}

// Starts with the last appended item and lengthens the sequence only if it ends later: joining 3 s
// to a 2 s item at 0 makes the length 3, and the next Append starts there.
Tween& Tween::Join(Tween tween) {
    auto n = node_.lock();
    auto child = tween.node_.lock();
    if (!n || !child || !n->isSequence || child == n) return *this;
    Manager().Detach(child);
    child->item = true;
    n->items.push_back({n->lastItemStart, child, nullptr});
    n->duration = std::max(n->duration, n->lastItemStart + (child->Endless() ? 0 : child->Total()));
    return *this;
}

// The interval counts as the last item, so a Join after it starts together with the gap, not
// behind it.
Tween& Tween::AppendInterval(double seconds) {
    WITH_NODE(if (n->isSequence) { n->lastItemStart = n->duration; n->duration += std::max(0.0, seconds); });
}

// Takes no time and leaves the join point where it was.
Tween& Tween::AppendCallback(std::function<void()> callback) {
    WITH_NODE(if (n->isSequence) n->items.push_back({n->duration, nullptr, std::move(callback)}));
}
#undef WITH_NODE

// The flag is set first, so a callback that kills the same tween again returns at once. An endless
// tween has no end to jump to, so complete has no effect on it.
void Tween::Kill(bool complete) {
    auto n = node_.lock();
    if (!n || n->killed) return;
    n->killed = true;
    n->manager->Forget(*n);
    if (complete && !n->Endless()) {
        n->Render(n->Total());
        if (n->onComplete) n->onComplete();
    }
}

void Tween::Pause() {
    if (auto n = node_.lock()) n->manager->SetPaused(*n, true);
}
void Tween::Play() {
    if (auto n = node_.lock()) n->manager->SetPaused(*n, false);
}
void Tween::Sleep() {
    if (auto n = node_.lock()) n->manager->Sleep(*n);
}
void Tween::Wake() {
    if (auto n = node_.lock()) n->manager->Wake(*n);
}
bool Tween::IsActive() const {
    auto n = node_.lock();
    return n && !n->killed;
}
bool Tween::IsPlaying() const {
    auto n = node_.lock();
    return n && !n->killed && !n->paused;
}
double Tween::Elapsed() const {
    auto n = node_.lock();
    // A sleeper's clock is only summed when somebody asks for it.
    if (n && n->asleep) n->manager->CatchUp(*n);
    return n ? n->elapsed : 0;
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

namespace {
// Sleepers looked at per step, after objects were destroyed, for one that lost its owner: a few,
// as each look is a miss in memory, and what they hold is small.
constexpr int SLEEPER_SWEEP_PER_STEP = 8;
}  // namespace

Tween TweenManager::Add(std::shared_ptr<TweenNode> node) {
    node->manager = this;
    // The current step counts as done, so a tween made in a callback gets its first frame time in
    // the next step.
    node->steppedTo = steps_;
    (stepping_ ? adding_ : running_).push_back(node);
    return Tween(node);
}

void TweenManager::Detach(const std::shared_ptr<TweenNode>& node) {
    for (auto* list : {&running_, &adding_}) {
        auto it = std::find(list->begin(), list->end(), node);
        if (it != list->end()) {
            // Step walks this list by index, so the slot is emptied and dropped at the step's end;
            // erasing it would shift the nodes still to come.
            if (stepping_) {
                *it = nullptr;
            } else {
                list->erase(it);
            }
        }
    }
}

// It stays in running_ (passed by) until the step's end moves it to the sleepers, so that falling
// asleep costs no search.
void TweenManager::Sleep(TweenNode& n) {
    if (n.asleep || n.killed || n.item) return;
    n.asleep = true;
}

void TweenManager::Wake(TweenNode& n) {
    if (!n.asleep) return;
    n.asleep = false;
    CatchUp(n);
    // Without an index the node fell asleep since the last step's end and is still in running_, so
    // it needs no move.
    if (n.sleepIndex >= 0) {
        // Keeps the node alive while Forget drops the list's own reference.
        std::shared_ptr<TweenNode> self = sleeping_[static_cast<size_t>(n.sleepIndex)];
        Forget(n);
        (stepping_ ? adding_ : running_).push_back(std::move(self));
    }
    if (n.killed) return;
    if (n.OwnerGone()) {
        n.killed = true;
        return;
    }
    if (n.elapsed == n.drawnAt) return;  // where it was
    n.drawnAt = n.elapsed;
    n.Render(n.elapsed);
    // An end that passed during the sleep is completed here, since Step skips killed nodes.
    if (!n.killed && n.elapsed >= n.Total()) {
        n.killed = true;
        if (n.onComplete) n.onComplete();
    }
}

void TweenManager::SetPaused(TweenNode& n, bool paused) {
    // A sleeper's clock first runs up to now as it ran so far (on, or standing still).
    if (n.asleep) CatchUp(n);
    n.paused = paused;
}

// Removes in constant time by moving the last sleeper into the gap: forgetting B from A, B, C, D
// leaves A, D, C, with D's index corrected to 1.
void TweenManager::Forget(TweenNode& n) {
    if (n.sleepIndex < 0) return;
    const auto at = static_cast<size_t>(n.sleepIndex);
    n.sleepIndex = -1;
    if (at + 1 != sleeping_.size()) {
        sleeping_[at] = std::move(sleeping_.back());
        sleeping_[at]->sleepIndex = static_cast<long long>(at);
    }
    sleeping_.pop_back();
}

void TweenManager::CatchUp(TweenNode& n) const {
    if (n.steppedTo >= steps_) return;
    long long s = n.steppedTo + 1;
    // Marked before the pause test, so steps spent paused are used up without adding time.
    n.steppedTo = steps_;
    if (n.paused) return;
    // One sum per step, as the steps would have made them, so that it ends exactly where they would.
    auto run = std::upper_bound(deltas_.begin(), deltas_.end(), s,
                                [](long long step, const DeltaRun& r) { return step < r.first; }) - 1;
    for (; s <= steps_; ++run) {
        const long long last = run + 1 == deltas_.end() ? steps_ : std::min(steps_, (run + 1)->first - 1);
        const double delta = n.unscaled ? run->unscaled : run->scaled;
        for (; s <= last; ++s) n.elapsed += delta;
    }
}

// One round looks at as many sleepers as there were when objects were last destroyed; 100 of them
// are spread over 13 steps.
void TweenManager::SweepSleepers() {
    for (int k = 0; k < SLEEPER_SWEEP_PER_STEP && sweepLeft_ > 0 && !sleeping_.empty(); ++k, --sweepLeft_) {
        // Sleepers may have left since the last sweep, so the cursor can lie past the end.
        if (sweepCursor_ >= sleeping_.size()) sweepCursor_ = 0;
        TweenNode& n = *sleeping_[sweepCursor_];
        if (n.killed || n.OwnerGone()) {
            n.killed = true;
            Forget(n);  // the last one takes its place: looked at next
        } else {
            ++sweepCursor_;
        }
    }
}

void TweenManager::Step(double scaledDelta, double unscaledDelta) {
    ++steps_;
    // Equal frame times extend the current run at no cost. This must come before the loop, as a
    // callback that wakes a sleeper already reads this step's times.
    if (deltas_.empty() || deltas_.back().scaled != scaledDelta || deltas_.back().unscaled != unscaledDelta) {
        deltas_.push_back({steps_, scaledDelta, unscaledDelta});
    }
    stepping_ = true;
    // Index loop: callbacks may add tweens (to adding_) or detach them (set to null).
    for (size_t i = 0; i < running_.size(); ++i) {
        // The copy keeps the node alive if its own callback detaches it.
        std::shared_ptr<TweenNode> n = running_[i];
        // A sleeper woken by a callback of this step has caught up with it already.
        if (!n || n->killed || n->asleep || n->steppedTo == steps_) continue;
        if (n->OwnerGone()) {
            n->killed = true;
            continue;
        }
        n->steppedTo = steps_;
        if (n->paused) continue;
        n->elapsed += n->unscaled ? unscaledDelta : scaledDelta;
        n->drawnAt = n->elapsed;
        n->Render(n->elapsed);
        // The setter or a callback may have killed the tween during Render, so the flag is read
        // again before each further call.
        if (n->onUpdate && !n->killed) n->onUpdate();
        if (!n->killed && n->elapsed >= n->Total()) {
            // Set before the callback runs, so inside it the tween already reads as inactive.
            n->killed = true;
            if (n->onComplete) n->onComplete();
        }
    }
    stepping_ = false;
    // Drops null and killed nodes and moves those that fell asleep; a sleeper's index is the list
    // size just before it is added.
    std::erase_if(running_, [this](const std::shared_ptr<TweenNode>& n) {
        if (!n || n->killed) return true;
        if (!n->asleep) return false;
        n->sleepIndex = static_cast<long long>(sleeping_.size());
        sleeping_.push_back(n);
        return true;
    });
    // Merged after the clean-up; slots emptied by Detach are left out.
    for (auto& n : adding_) {
        if (n) running_.push_back(std::move(n));
    }
    adding_.clear();
    SweepSleepers();
}

// During a step running_ and adding_ are only marked, as Step is still walking them, and its end
// removes the nodes. Sleepers are not part of that walk and go at once.
void TweenManager::KillAll() {
    for (auto* list : {&running_, &adding_, &sleeping_}) {
        for (auto& n : *list) {
            if (n) n->killed = true;
        }
    }
    for (auto& n : sleeping_) n->sleepIndex = -1;
    sleeping_.clear();
    if (!stepping_) {
        running_.clear();
        adding_.clear();
    }
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (auto& n : running_) count += n && !n->killed;
    for (auto& n : adding_) count += n && !n->killed;
    // Sleepers need the owner test here, as the sweep may take many steps to reach one whose
    // object is gone.
    for (auto& n : sleeping_) count += !n->killed && !n->OwnerGone();
    return count;
}

}  // namespace engine
