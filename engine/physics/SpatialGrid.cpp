/*
 * Maps boxes to square cells and keeps, for each cell, the list of items covering it. A cell's
 * coordinates are packed into a 64-bit key, found by linear probing in keys_ and slots_, and the
 * slot holds an index into cells_. Insert, Update and Remove work from the range remembered in
 * ItemState, which must match the cells that list the item, or stale entries would stay behind.
 * Cells are made on demand and kept when they empty, so the table needs no deletion.
 */
#include "engine/physics/SpatialGrid.hpp"

namespace engine {
namespace {
// Cell coordinates are kept within this range, so far-away or broken coordinates stay cheap.
constexpr float MAX_CELL = 1.0e9f;

// Folds the high half of the key, which holds x, into the low bits, since the table's mask keeps
// only those.
std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}
}  // namespace

// Rounds down, not toward zero: with cells 2 units wide, -0.5 gives cell -1 and 3.9 gives cell 1.
std::int32_t SpatialGrid::CellOf(float v) {
    const float c = std::floor(v * (1.0f / CELL_SIZE));
    if (!(c > -MAX_CELL)) return static_cast<std::int32_t>(-MAX_CELL);  // also NaN
    if (c > MAX_CELL) return static_cast<std::int32_t>(MAX_CELL);
    return static_cast<std::int32_t>(c);
}

SpatialGrid::Range SpatialGrid::RangeOf(const Bounds& box) {
    const Vec2 mn = box.Min(), mx = box.Max();
    Range r;
    r.x0 = CellOf(mn.x);
    r.y0 = CellOf(mn.y);
    // Not below the lower corner's cell, so even an inverted box covers at least one cell.
    r.x1 = std::max(r.x0, CellOf(mx.x));
    r.y1 = std::max(r.y0, CellOf(mx.y));
    return r;
}

int SpatialGrid::FindCell(std::int32_t x, std::int32_t y) const {
    if (slots_.empty()) return -1;
    const std::uint64_t key = Key(x, y);
    const size_t mask = slots_.size() - 1;
    // Ends at an empty slot at the latest, because MakeCell keeps at least half of them empty.
    for (size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        if (slots_[i] < 0) return -1;
        if (keys_[i] == key) return slots_[i];
    }
}

void SpatialGrid::Grow() {
    // A power of two, so that size - 1 works as a mask; entries are placed anew because their slot
    // depends on it.
    const size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
    std::vector<std::uint64_t> keys(size, 0);
    std::vector<int> slots(size, -1);
    const size_t mask = size - 1;
    for (size_t j = 0; j < slots_.size(); ++j) {
        if (slots_[j] < 0) continue;
        size_t i = Mix(keys_[j]) & mask;
        while (slots[i] >= 0) i = (i + 1) & mask;
        keys[i] = keys_[j];
        slots[i] = slots_[j];
    }
    keys_.swap(keys);
    slots_.swap(slots);
}

int SpatialGrid::MakeCell(std::int32_t x, std::int32_t y) {
    // Keeps the table at most half full: the 513th cell grows 1024 slots to 2048. This comes
    // before the probe because Grow moves entries.
    if ((cells_.size() + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t key = Key(x, y);
    const size_t mask = slots_.size() - 1;
    size_t i = Mix(key) & mask;
    for (; slots_[i] >= 0; i = (i + 1) & mask) {
        if (keys_[i] == key) return slots_[i];
    }
    keys_[i] = key;
    slots_[i] = static_cast<int>(cells_.size());
    cells_.emplace_back();
    return slots_[i];
}

SpatialGrid::ItemState& SpatialGrid::State(int item) {
    if (static_cast<size_t>(item) >= items_.size()) {
        items_.resize(static_cast<size_t>(item) + 1);
        // Stamp 0 is never a running query's, so a new item counts as unvisited.
        stamps_.resize(static_cast<size_t>(item) + 1, 0u);
    }
    return items_[static_cast<size_t>(item)];
}

void SpatialGrid::AddToCells(int item, const Range& r) {
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t y = r.y0; y <= r.y1; ++y)
            cells_[static_cast<size_t>(MakeCell(x, y))].push_back(item);
    }
}

void SpatialGrid::RemoveFromCells(int item, const Range& r) {
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t y = r.y0; y <= r.y1; ++y) {
            const int c = FindCell(x, y);
            if (c < 0) continue;
            auto& list = cells_[static_cast<size_t>(c)];
            auto it = std::find(list.begin(), list.end(), item);
            if (it != list.end()) {
                *it = list.back();
                list.pop_back();
            }
        }
    }
}

void SpatialGrid::Insert(int item, const Bounds& box) {
    ItemState& s = State(item);
    if (s.inGrid) Remove(item);
    s.inGrid = true;
    s.range = RangeOf(box);
    s.oversized = s.range.Count() > MAX_ITEM_CELLS;
    if (s.oversized) {
        oversized_.push_back(item);
    } else {
        AddToCells(item, s.range);
    }
}

void SpatialGrid::Update(int item, const Bounds& box) {
    ItemState& s = State(item);
    if (!s.inGrid) {
        Insert(item, box);
        return;
    }
    const Range r = RangeOf(box);
    if (r == s.range) return;
    const bool oversized = r.Count() > MAX_ITEM_CELLS;
    if (s.oversized) {
        if (oversized) {
            s.range = r;
            return;
        }
        std::erase(oversized_, item);
    } else {
        // Needs the old range, so it must run before s.range is replaced.
        RemoveFromCells(item, s.range);
    }
    s.range = r;
    s.oversized = oversized;
    if (oversized) {
        oversized_.push_back(item);
    } else {
        AddToCells(item, r);
    }
}

void SpatialGrid::Remove(int item) {
    if (item < 0 || static_cast<size_t>(item) >= items_.size()) return;
    ItemState& s = items_[static_cast<size_t>(item)];
    if (!s.inGrid) return;
    if (s.oversized) {
        std::erase(oversized_, item);
    } else {
        RemoveFromCells(item, s.range);
    }
    s = ItemState{};
}

bool SpatialGrid::Contains(int item) const {
    return item >= 0 && static_cast<size_t>(item) < items_.size() && items_[static_cast<size_t>(item)].inGrid;
}

}  // namespace engine
