/*
 * Remembers two step positions and turns them into a drawing offset.
 */
#include "engine/render/DrawnMotion.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

void DrawnMotion::Record(long long frame, Vec3 position) {
    if (frame == frame_) return;
    const bool continues =
        !snapped_ && frame_ == frame - 1 && Vec3::Distance(position, current_) <= MAX_STEP_DISTANCE;
    // Equal positions make Offset zero, so a fresh start or a teleport is drawn in place.
    previous_ = continues ? current_ : position;
    current_ = position;
    frame_ = frame;
    snapped_ = false;
}

Vec3 DrawnMotion::Offset(float blend) const {
    const float behind = 1 - Clamp01(blend);
    // Moving from x 10 to 10.5 at blend 0.25 gives -0.375, drawn at 10.125.
    return (previous_ - current_) * behind;
}

void DrawnMotion::SnapObject(GameObject& root) {
    for (WorldDrawable* d : root.GetComponentsInChildren<WorldDrawable>(true)) d->motion().Snap();
    for (Camera* c : root.GetComponentsInChildren<Camera>(true)) c->motion().Snap();
}

}  // namespace engine
