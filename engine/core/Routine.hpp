#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed sequence written as a C++20 coroutine, owned and resumed by a behaviour:
//
//   Routine Blink() { for (int i = 0; i < 3; ++i) { Show(i % 2); co_await Wait(0.1); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait; afterwards it is resumed in the routines phase of
// the frame loop, never in the frame in which it went to sleep. It ends with its owner.
class Routine {
public:
    enum class WaitKind { None, ScaledTime, UnscaledTime, Frames, Until, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0;  // time at which a timed wait ends
        long long waitFrame = 0;  // frame at which a frame wait ends
        long long suspendFrame = -1;  // frame of the last suspension
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    Handle handle() const { return handle_; }
    bool Done() const { return !handle_ || handle_.done(); }

    // co_await on another routine runs it as a part of this one and goes on when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const { return !child || child.done(); }
        void await_suspend(Handle parent);
        void await_resume() const {}
    };
    ChildAwaiter operator co_await() & { return {handle_}; }
    ChildAwaiter operator co_await() && { return {handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits that a routine can co_await.
struct WaitSeconds {
    double seconds;
    bool unscaled = false;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitFrames {
    long long frames;
    bool await_ready() const { return frames <= 0; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Waits `seconds` of game time (scaled by the time scale).
inline WaitSeconds Wait(double seconds) { return {seconds, false}; }
// Waits `seconds` of unscaled time (runs while the time scale is 0).
inline WaitSeconds WaitRealtime(double seconds) { return {seconds, true}; }
// Waits until the next frame.
inline WaitFrames NextFrame() { return {1}; }

}  // namespace engine
