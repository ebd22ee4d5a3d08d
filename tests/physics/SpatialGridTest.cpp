// The broadphase grid on its own: filing, moving, removing, oversized items, queries and rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/SpatialGrid.hpp"

using namespace engine;

namespace {
std::vector<int> Found(const SpatialGrid& g, const Bounds& box) {
    std::vector<int> out;
    g.Query(box, [&](int item) { out.push_back(item); });
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(SpatialGridTest, QueriesReportEachItemOnceFromTheCellsTheyCover) {
    SpatialGrid g;
    g.Insert(0, {{0, 0}, {1, 1}});
    g.Insert(1, {{-7, -3}, {1, 1}});      // negative cells
    g.Insert(2, {{50, 0.5f}, {100, 1}});  // a long ground strip over 50 cells
    EXPECT_EQ(Found(g, {{0.2f, 0.2f}, {0.5f, 0.5f}}), (std::vector<int>{0, 2}));
    EXPECT_EQ(Found(g, {{-7, -3}, {0.1f, 0.1f}}), (std::vector<int>{1}));
    EXPECT_EQ(Found(g, {{60, 0.5f}, {40, 0.5f}}), (std::vector<int>{2}));
    EXPECT_TRUE(Found(g, {{500, 500}, {1, 1}}).empty());
}

TEST(SpatialGridTest, MovingAndRemovingItems) {
    SpatialGrid g;
    g.Insert(3, {{0, 0}, {1, 1}});
    g.Update(3, {{0.3f, 0}, {1, 1}});  // same cells
    EXPECT_EQ(Found(g, {{0, 0}, {0.1f, 0.1f}}), (std::vector<int>{3}));
    g.Update(3, {{9, 9}, {1, 1}});
    EXPECT_TRUE(Found(g, {{0, 0}, {0.1f, 0.1f}}).empty());
    EXPECT_EQ(Found(g, {{9, 9}, {0.1f, 0.1f}}), (std::vector<int>{3}));
    g.Remove(3);
    EXPECT_FALSE(g.Contains(3));
    EXPECT_TRUE(Found(g, {{9, 9}, {0.1f, 0.1f}}).empty());
    g.Remove(3);  // twice is fine
}

TEST(SpatialGridTest, OversizedItemsAreAlwaysOffered) {
    SpatialGrid g;
    g.Insert(0, {{0, 0}, {1000, 1000}});  // 250,000 cells: kept apart
    g.Insert(1, {{3, 3}, {1, 1}});
    EXPECT_EQ(Found(g, {{3, 3}, {0.1f, 0.1f}}), (std::vector<int>{0, 1}));
    g.Update(0, {{0, 0}, {1, 1}});  // shrinks back into the cells
    EXPECT_EQ(Found(g, {{3, 3}, {0.1f, 0.1f}}), (std::vector<int>{1}));
    EXPECT_EQ(Found(g, {{0, 0}, {0.1f, 0.1f}}), (std::vector<int>{0}));
    // A query larger than the whole grid looks at every cell once.
    EXPECT_EQ(Found(g, {{0, 0}, {1.0e7f, 1.0e7f}}), (std::vector<int>{0, 1}));
}

TEST(SpatialGridTest, RaysWalkTheCellsInOrderAndStopAfterTheNearestHit) {
    SpatialGrid g;
    for (int i = 0; i < 20; ++i) g.Insert(i, {{static_cast<float>(i * 4), 0}, {1, 1}});
    std::vector<int> seen;
    g.WalkRay({-1, 0}, {1, 0}, 1000, [&](int item) {
        seen.push_back(item);
        return item == 5 ? 19.5f : 1000.0f;  // item 5 is hit at 19.5
    });
    // The walk stops once the next cell starts beyond the hit: items up to 5 are offered.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    seen.clear();
    g.WalkRay({100, 0.2f}, {-1, 0}, 50, [&](int item) {
        seen.push_back(item);
        return 50.0f;
    });
    EXPECT_EQ(seen.front(), 19);
    EXPECT_EQ(seen.back(), 12);  // its cell [48, 50) begins exactly 50 units from x = 100
}

TEST(SpatialGridTest, BrokenCoordinatesStayCheap) {
    SpatialGrid g;
    g.Insert(0, {{1.0e30f, -1.0e30f}, {1, 1}});
    g.Insert(1, {{0, 0}, {1, 1}});
    EXPECT_EQ(Found(g, {{0, 0}, {0.1f, 0.1f}}), (std::vector<int>{1}));
    g.Remove(0);
    g.Remove(1);
}
