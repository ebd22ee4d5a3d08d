#pragma once
#include <climits>

struct HeroFeel;

// Decides, one land frame at a time, whether a press of jump takes the hero off: at once when it
// starts the frame on the ground; with ledge grace, also up to so many frames after it walked off
// a ledge; with a jump buffer, a press made up to so many frames before landing takes off on the
// first frame the hero starts on the ground. With both helps off it is the plain rule: a press
// takes off on the ground, and a press in the air is lost.
class JumpTiming {
public:
    // The frame's decision: `onGround` as the hero starts it, `pressed` a new press this frame.
    bool TakeOff(const HeroFeel& feel, bool onGround, bool pressed);
    // Nothing is owed any more: the hero took off, or was thrown up (a stomp's bounce, a
    // trampoline), or moves otherwise than on land (water, a pipe).
    void Clear();

private:
    static constexpr int NEVER = INT_MAX;
    static int Later(int frames) { return frames == NEVER ? NEVER : frames + 1; }

    int framesOffGround_ = NEVER;  // frames begun in the air since the hero walked off the ground
    int framesSincePress_ = NEVER;  // since a press that did not take off
};
