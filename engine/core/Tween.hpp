#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"

namespace engine {

class GameObject;
class Transform;
class TweenManager;
struct TweenNode;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack, OutBack, OutBounce };
enum class LoopType { Restart, Yoyo };

// A loop count meaning "for ever", as the game's content uses it.
inline constexpr int ENDLESS_LOOPS = 1000000;

float EaseValue(Ease ease, float t);

// Something whose alpha a fade tween can drive (sprites, images, texts).
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

// A handle to a running tween or sequence. Default ease: out-quad. A tween whose target object is
// destroyed is killed without completing. Handles stay safe to use after the tween has ended.
class Tween {
public:
    Tween() = default;

    // Motion of a transform: world or local position, one local axis, local scale, or a fade.
    static Tween Move(Transform& target, Vec3 to, double duration);
    static Tween LocalMove(Transform& target, Vec3 to, double duration);
    static Tween LocalMoveX(Transform& target, float to, double duration);
    static Tween LocalMoveY(Transform& target, float to, double duration);
    static Tween Scale(Transform& target, Vec3 to, double duration);
    // Fades the alpha target; `owner` is the object whose destruction kills the tween.
    static Tween Fade(GameObject& owner, AlphaTarget& target, float to, double duration);
    // Drives a float from `from` to `to`; `owner` (optional) kills the tween when destroyed.
    static Tween Value(float from, float to, double duration, std::function<void(float)> setter,
                       GameObject* owner = nullptr);
    static Tween Sequence(GameObject* owner = nullptr);

    Tween& SetEase(Ease ease);
    // loops: number of plays, ENDLESS_LOOPS (or -1) for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(double seconds);
    // Runs on unscaled time, so it moves while the time scale is 0.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Sequences: Append plays after what is there, Join together with the last appended item.
    Tween& Append(Tween tween);
    Tween& Join(Tween tween);
    Tween& AppendInterval(double seconds);
    Tween& AppendCallback(std::function<void()> callback);

    // Ends the tween; with complete, it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // While its target sleeps (nobody sees it), the tween's clock runs on but the frame's step
    // passes it by; Wake puts it exactly where it would have been (the same sums of the same frame
    // times) and it steps on from there. For a tween that only moves its target: its OnUpdate
    // does not run while it sleeps, and what fell due meanwhile comes at the wake. Only a tween
    // of its own (not an item of a sequence).
    void Sleep();
    void Wake();
    bool IsActive() const;  // not yet ended or killed
    bool IsPlaying() const;  // active and not paused
    double Elapsed() const;

private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<TweenNode> node) : node_(node) {}
    std::weak_ptr<TweenNode> node_;
};

// Owns and advances every running tween; one per runtime, stepped once per frame. Sleeping tweens
// are kept apart, so a frame costs what is awake.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    void Step(double scaledDelta, double unscaledDelta);
    void KillAll();
    int ActiveCount() const;
    Tween Add(std::shared_ptr<TweenNode> node);
    void Detach(const std::shared_ptr<TweenNode>& node);  // a sequence took it over
    void Sleep(TweenNode& node);
    void Wake(TweenNode& node);
    void SetPaused(TweenNode& node, bool paused);
    void Forget(TweenNode& node);  // killed: out of the sleepers
    // Objects were destroyed: some sleepers may have lost their owner, and are looked for.
    void NoteObjectsGone() { sweepLeft_ = sleeping_.size(); }
    // Adds to a sleeper's clock the frame times of the steps it slept through unpaused.
    void CatchUp(TweenNode& node) const;

private:
    // Lets go of a few sleepers that were killed or lost their owner.
    void SweepSleepers();

    std::vector<std::shared_ptr<TweenNode>> running_;
    std::vector<std::shared_ptr<TweenNode>> adding_;
    std::vector<std::shared_ptr<TweenNode>> sleeping_;  // any order; each knows its index
    size_t sweepCursor_ = 0;
    size_t sweepLeft_ = 0;  // sleepers to look at before the round is done
    // The frame times of every step so far, as runs of equal ones: the first step of each run
    // (steps count from 1) and its times. A sleeper catches up from them.
    struct DeltaRun {
        long long first;
        double scaled, unscaled;
    };
    std::vector<DeltaRun> deltas_;
    long long steps_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
