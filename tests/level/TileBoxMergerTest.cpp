/*
 * Feeds small drawn grids to TileBoxMerger::Merge and compares the boxes with a hand-made list. A
 * second pass counts how many boxes cover each cell, so an overlap, a hole or a box over empty
 * ground shows up even if the list itself is mistaken.
 */
#include <gtest/gtest.h>

#include "engine/tilemap/TileBoxMerger.hpp"

using engine::TileBoxMerger;
using Box = TileBoxMerger::Box;

namespace {

struct Case {
    const char* what;
    std::vector<std::string> rows;  // top row first, as drawn; 'X' is solid
    std::vector<Box> boxes;         // x, y, width, height with y up
};

TEST(TileBoxMergerTest, MergesRunsAndCoversEverySolidCellOnce) {
    const std::vector<Case> cases = {
        {"nothing solid", {"....", "...."}, {}},
        {"one row with a gap", {"XX.XXX"}, {{0, 0, 2, 1}, {3, 0, 3, 1}}},
        {"a full block", {"XXX", "XXX"}, {{0, 0, 3, 2}}},
        {"unequal runs stay apart", {"X..", "XXX"}, {{0, 0, 3, 1}, {0, 1, 1, 1}}},
        {"shifted runs stay apart", {".XX", "XX."}, {{0, 0, 2, 1}, {1, 1, 2, 1}}},
        {"a gap row breaks the stack", {"XX", "..", "XX"}, {{0, 0, 2, 1}, {0, 2, 2, 1}}},
        {"tower on a base", {".XX.", ".XX.", "XXXX", "XXXX"}, {{0, 0, 4, 2}, {1, 2, 2, 2}}},
        {"ground, gap, wall", {"....X", "....X", "XX.XX"}, {{0, 0, 2, 1}, {3, 0, 2, 1}, {4, 1, 1, 2}}},
    };
    for (const Case& c : cases) {
        const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(c.rows[0].size());
        std::vector<bool> solid(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y) {
            // Rows are drawn top first but the flags start at the bottom row, hence h - 1 - y.
            // With {"X..", "XXX"}, y = 0 reads "XXX", which gives the box {0, 0, 3, 1}.
            for (int x = 0; x < w; ++x) solid[static_cast<size_t>(y * w + x)] = c.rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)] == 'X';
        }
        const std::vector<Box> boxes = TileBoxMerger::Merge(solid, w, h);
        // The order counts too: lower boxes come first, and left before right where they start on
        // the same row.
        EXPECT_EQ(boxes, c.boxes) << c.what;
        std::vector<int> covered(solid.size(), 0);
        for (const Box& b : boxes) {
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x) ++covered[static_cast<size_t>(y * w + x)];
        }
        for (size_t i = 0; i < solid.size(); ++i) EXPECT_EQ(covered[i], solid[i] ? 1 : 0) << c.what << " cell " << i;
    }
}

TEST(TileBoxMergerTest, ShortFlagListGivesNoBoxes) {
    // Three flags cannot fill a 2 by 2 grid, which needs four.
    EXPECT_TRUE(TileBoxMerger::Merge(std::vector<bool>(3, true), 2, 2).empty());
}

}  // namespace
