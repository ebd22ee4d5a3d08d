/*
 * Works through the grid from the first row down, cutting each row into runs of solid cells and
 * either growing the box a run continues or starting a new one. Two tables with one slot per
 * column carry the boxes that may still grow from one row to the next.
 */
#include "engine/tilemap/TileBoxMerger.hpp"

#include <algorithm>

namespace engine {

std::vector<TileBoxMerger::Box> TileBoxMerger::Merge(const std::vector<bool>& solid, int width, int height) {
    std::vector<Box> boxes;
    if (width <= 0 || height <= 0 || solid.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return boxes;
    }
    // open[x] is the box whose top row is the previous row and which starts at x, or -1.
    std::vector<int> open(static_cast<size_t>(width), -1), next(static_cast<size_t>(width), -1);
    for (int y = 0; y < height; ++y) {
        std::fill(next.begin(), next.end(), -1);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width;) {
            if (!solid[row + static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && solid[row + static_cast<size_t>(end)]) ++end;
            const int below = open[static_cast<size_t>(x)];
            // With a box at x = 2 of width 3, a run over columns 2 to 4 makes it one row higher. A
            // run over 2 to 5 starts a new box, and the old one, not entered in next, stops
            // growing.
            if (below >= 0 && boxes[static_cast<size_t>(below)].width == end - x) {
                ++boxes[static_cast<size_t>(below)].height;
                next[static_cast<size_t>(x)] = below;
            } else {
                boxes.push_back({x, y, end - x, 1});
                next[static_cast<size_t>(x)] = static_cast<int>(boxes.size()) - 1;
            }
            x = end;
        }
        open.swap(next);
    }
    return boxes;
}

}  // namespace engine
