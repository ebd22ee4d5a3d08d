#pragma once
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

// Where a thing was at the end of the last two steps, so that a display faster than the game's
// 60 steps a second can draw it between them instead of holding it still for two or three
// refreshes and then jumping. Drawing only: the simulation never reads it.
//
// A move is drawn sliding only between two consecutive steps of one stay: the first step of a
// thing (new, woken from inactive, not recorded for a step), a Snap (a respawn, a pipe warp, a
// camera jump) and a move longer than MAX_STEP_DISTANCE in one step (a teleport nobody marked)
// are drawn where the thing is.
class DrawnMotion {
public:
    // World units in one step beyond which a move is taken as a teleport (a sixth of the screen's
    // width; the fastest things of the game move a fraction of that).
    static constexpr float MAX_STEP_DISTANCE = 3;

    // The position at the end of step `frame`; recording the same step again changes nothing.
    void Record(long long frame, Vec3 position);
    // The next record starts afresh, without sliding from the position before.
    void Snap() { snapped_ = true; }
    // Whether the last record was of step `frame`.
    bool RecordedAt(long long frame) const { return frame_ == frame; }
    // What to add to the current position to draw it `blend` of the way (0..1) from the step
    // before to the last one: (previous - current) * (1 - blend).
    Vec3 Offset(float blend) const;

    // Snaps every drawn thing on `root` and its children (their pictures and a camera).
    static void SnapObject(GameObject& root);

private:
    Vec3 previous_{};
    Vec3 current_{};
    long long frame_ = -2;  // never a step before the first
    bool snapped_ = false;
};

}  // namespace engine
