#pragma once
#include <vector>

namespace engine {

// Covers the solid cells of a grid with few boxes, so a level's ground is a handful of colliders
// instead of one per tile: runs of solid cells along each row, then equal runs (same start and
// length) in the rows above stacked onto them. Every solid cell lies in exactly one box.
class TileBoxMerger {
public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;  // cells
        bool operator==(const Box&) const = default;
    };
    // `solid` holds width * height flags, row y = 0 first.
    static std::vector<Box> Merge(const std::vector<bool>& solid, int width, int height);
};

}  // namespace engine
