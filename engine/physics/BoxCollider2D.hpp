#pragma once
#include "engine/core/Math.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

// A box collider. offset and size are in the object's local units (before its scale and rotation);
// isTrigger is inherited from Collider2D. Stored trees name it "BoxCollider2D" with the fields
// "offset", "size", "isTrigger" (and "enabled", handled by the loader).
class BoxCollider2D : public Collider2D {
public:
    Vec2 offset{0, 0};
    Vec2 size{1, 1};

    // The world box: the box's four corners taken through the object's world position, scale and
    // rotation; for a rotated object the axis-aligned box around the rotated corners.
    Bounds bounds() const override;
};

}  // namespace engine
