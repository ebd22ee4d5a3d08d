#pragma once
#include <chrono>

// Holds the game's fixed steps to the wall clock: one step is due every `step`. A step that comes
// late is made up at once (a short hitch does not lose game time), but after a stall longer than
// MAX_STALL (the process stopped, the machine slept, a long load) the missed steps are dropped:
// the game resumes where it was instead of fast-forwarding through them.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds MAX_STALL{250};

    FramePacer(Clock::time_point start, Clock::duration step) : next_(start), step_(step) {}

    // A step was played at `now`: when the next one is due.
    Clock::time_point Stepped(Clock::time_point now);
    // How far the clock is from the last step played toward the next one due, 0 to 1: what a
    // frame drawn between steps shows of the way between the two.
    float Blend(Clock::time_point now) const;
    // When the next step is due.
    Clock::time_point next() const { return next_; }
    // Nothing was stepped (the window is minimised): nothing is owed, the clock starts from now.
    void Held(Clock::time_point now) { next_ = now; }
    // Steps left out after stalls, since the start.
    long long dropped() const { return dropped_; }

private:
    Clock::time_point next_;
    Clock::duration step_;
    long long dropped_ = 0;
};
