/*
 * Tracks when the next fixed step is due and how far the clock has moved toward it.
 */
#include "app/FramePacer.hpp"

FramePacer::Clock::time_point FramePacer::Stepped(Clock::time_point now) {
    next_ += step_;
    if (now - next_ > MAX_STALL) {
        // With a 10 ms step and a clock 300 ms past the new due time, 30 steps are dropped.
        dropped_ += (now - next_) / step_;
        next_ = now;
    }
    return next_;
}

float FramePacer::Blend(Clock::time_point now) const {
    const auto sinceLast = now - (next_ - step_);
    if (sinceLast <= Clock::duration::zero()) return 0;
    if (sinceLast >= step_) return 1;
    return static_cast<float>(std::chrono::duration<double>(sinceLast) / std::chrono::duration<double>(step_));
}
