#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// The broadphase of the physics world: a uniform grid of square cells over the plane, hashed by
// cell coordinates, each cell listing the items (small integer ids) whose boxes cover it. An item
// is inserted once and only touches the grid again when its box covers other cells than before,
// so resting and slowly moving items cost nothing. Items that would cover more than
// MAX_ITEM_CELLS cells (a level-long ground strip is fine; a huge area is not) are kept in a
// short list that every query looks at.
//
// Not thread-safe; queries are const but use a visit stamp per item (mutable) to report an item
// once even when it covers several of the cells looked at, so a query must not run inside the
// callback of another query.
class SpatialGrid {
public:
    static constexpr float CELL_SIZE = 2.0f;       // world units; about two tiles of a level
    static constexpr int MAX_ITEM_CELLS = 4096;    // beyond: the oversized list
    static constexpr int MAX_RAY_CELLS = 1 << 20;  // a ray walks at most this many cells

    // Adds item with the box; the item must not be in the grid.
    void Insert(int item, const Bounds& box);
    // Moves the item to a new box; touches the cells only when the covered cells change.
    void Update(int item, const Bounds& box);
    // Removes the item; nothing happens when it is not in the grid.
    void Remove(int item);
    bool Contains(int item) const;

    // Calls f(item) once for every item whose covered cells meet the box's (a superset of the
    // items whose boxes overlap or touch it; the caller tests the boxes).
    template <typename F>
    void Query(const Bounds& box, F&& f) const;

    // Calls f(item) for the items in the cells along the segment origin + t * dir, t in
    // [0, maxT] (dir a unit vector), cell by cell from the origin. f returns the distance along
    // the ray of its nearest hit so far (maxT when none); the walk stops when the next cell
    // starts beyond it. Oversized items are offered first.
    template <typename F>
    void WalkRay(Vec2 origin, Vec2 dir, float maxT, F&& f) const;

    int CellCount() const { return static_cast<int>(cells_.size()); }

private:
    struct Range {
        std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
        bool operator==(const Range&) const = default;
        long long Count() const { return x1 < x0 ? 0 : static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    struct ItemState {
        Range range;
        bool inGrid = false;
        bool oversized = false;
    };
    static Range RangeOf(const Bounds& box);
    static std::int32_t CellOf(float v);
    static std::uint64_t Key(std::int32_t x, std::int32_t y) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(y);
    }
    // The cell's index, or -1 when it was never made.
    int FindCell(std::int32_t x, std::int32_t y) const;
    int MakeCell(std::int32_t x, std::int32_t y);
    void Grow();
    void AddToCells(int item, const Range& r);
    void RemoveFromCells(int item, const Range& r);
    ItemState& State(int item);
    bool FirstVisit(int item) const {
        if (stamps_[static_cast<size_t>(item)] == stamp_) return false;
        stamps_[static_cast<size_t>(item)] = stamp_;
        return true;
    }

    std::vector<std::vector<int>> cells_;  // items per cell
    std::vector<std::uint64_t> keys_;      // open addressing: cell keys ...
    std::vector<int> slots_;               // ... and cell indices (-1: empty)
    std::vector<ItemState> items_;
    std::vector<int> oversized_;
    mutable std::vector<std::uint32_t> stamps_;
    mutable std::uint32_t stamp_ = 0;
};

template <typename F>
void SpatialGrid::Query(const Bounds& box, F&& f) const {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    for (int item : oversized_) {
        if (FirstVisit(item)) f(item);
    }
    const Range r = RangeOf(box);
    if (r.Count() > static_cast<long long>(cells_.size())) {
        // Larger than the grid has cells: look at every cell instead.
        for (const auto& cell : cells_) {
            for (int item : cell) {
                if (FirstVisit(item)) f(item);
            }
        }
        return;
    }
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t y = r.y0; y <= r.y1; ++y) {
            const int c = FindCell(x, y);
            if (c < 0) continue;
            for (int item : cells_[static_cast<size_t>(c)]) {
                if (FirstVisit(item)) f(item);
            }
        }
    }
}

template <typename F>
void SpatialGrid::WalkRay(Vec2 origin, Vec2 dir, float maxT, F&& f) const {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    float best = maxT;
    for (int item : oversized_) {
        if (FirstVisit(item)) best = std::min(best, f(item));
    }
    std::int32_t cx = CellOf(origin.x), cy = CellOf(origin.y);
    const int stepX = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0);
    const int stepY = dir.y > 0 ? 1 : (dir.y < 0 ? -1 : 0);
    constexpr float INF = 3.0e38f;
    // Distance along the ray to the next vertical / horizontal cell border, and between borders.
    auto border = [](std::int32_t c, int step, float o, float d) {
        if (step == 0) return INF;
        const float edge = static_cast<float>(step > 0 ? c + 1 : c) * CELL_SIZE;
        return (edge - o) / d;
    };
    float nextX = border(cx, stepX, origin.x, dir.x), nextY = border(cy, stepY, origin.y, dir.y);
    const float deltaX = stepX ? CELL_SIZE / std::abs(dir.x) : INF;
    const float deltaY = stepY ? CELL_SIZE / std::abs(dir.y) : INF;
    float cellStart = 0;  // where the ray enters the current cell
    for (int n = 0; n < MAX_RAY_CELLS && cellStart <= best; ++n) {
        const int c = FindCell(cx, cy);
        if (c >= 0) {
            for (int item : cells_[static_cast<size_t>(c)]) {
                if (FirstVisit(item)) best = std::min(best, f(item));
            }
        }
        if (nextX < nextY) {
            cellStart = nextX;
            nextX += deltaX;
            cx += stepX;
        } else {
            cellStart = nextY;
            nextY += deltaY;
            cy += stepY;
        }
        if (cellStart > maxT) break;
    }
}

}  // namespace engine
