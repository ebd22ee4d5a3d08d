#include "app/FramePacer.hpp"

FramePacer::Clock::time_point FramePacer::Stepped(Clock::time_point now) {
    next_ += step_;
    if (now - next_ > MAX_STALL) {
        dropped_ += (now - next_) / step_;
        next_ = now;
    }
    return next_;
}
