/*
 * Places the active children of a grid by overwriting their anchors, pivot, size and position on
 * every pass, so values set on them elsewhere do not last. Arrange gathers the live children that
 * have a RectTransform, sizes the grid from their count, then derives each place from the index.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void GridLayoutGroup::Arrange() {
    std::vector<RectTransform*> cells;
    for (Transform* child : transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.IsAlive() || !c.activeSelf()) continue;
        if (auto* rect = c.GetComponent<RectTransform>()) cells.push_back(rect);
    }
    if (cells.empty()) return;
    const int columns = std::max(1, constraintCount);
    const int count = static_cast<int>(cells.size());
    const int usedColumns = std::min(columns, count);
    // Rounds up so that a short last row counts: 5 cells in 4 columns give 2 rows.
    const int rows = (count + columns - 1) / columns;
    const float width = static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x;
    const float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    for (int i = 0; i < count; ++i) {
        RectTransform* rect = cells[static_cast<size_t>(i)];
        const int column = i % columns;
        const int row = i / columns;
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = cellSize;
        // Centres are measured from the parent's middle, y upward. Four columns of 100 with
        // spacing 10 are 430 wide, so the first centre is at x = -215 + 50 = -165.
        rect->SetAnchoredPosition({-width / 2 + cellSize.x / 2 + static_cast<float>(column) * (cellSize.x + spacing.x),
                                   height / 2 - cellSize.y / 2 - static_cast<float>(row) * (cellSize.y + spacing.y)});
    }
}

}  // namespace engine
