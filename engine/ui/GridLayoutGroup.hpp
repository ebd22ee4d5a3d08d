#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// Lays its children out as a grid of equal cells, in sibling order, row by row from the upper
// left, the whole grid centred in its own rectangle. Children being destroyed are left out, so a
// page rebuilt within one frame is laid out as it will be drawn. Runs after the frame's updates.
class GridLayoutGroup : public Behaviour {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int constraintCount = 4;  // columns

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace engine
