/*
 * Keeps a layer's cells in one flat, row-by-row vector and maps a painted cell to the pixel
 * rectangle of its tile.
 */
#include "engine/tilemap/Tilemap.hpp"

namespace engine {

void Tilemap::Resize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    // Refills the grid with empty cells, so whatever was painted is lost on each resize.
    cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Cell{});
}

const Tilemap::Cell& Tilemap::At(int x, int y) const {
    static const Cell EMPTY;
    if (x < 0 || y < 0 || x >= width || y >= height) return EMPTY;
    return cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void Tilemap::Set(int x, int y, Cell cell) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = cell;
}

Tilemap::PixelRect Tilemap::SourceRect(const Cell& cell) const {
    if (cell.Empty() || cell.sheet >= sheets.size()) return {};
    const Sheet& s = sheets[cell.sheet];
    if (s.columns <= 0) return {};
    const int col = cell.tile % s.columns, row = cell.tile / s.columns;
    // With 8 columns, 16-pixel tiles, margin 1 and spacing 2, tile 10 is column 2, row 1: x = 1 +
    // 2 * 18 = 37, y = 1 + 18 = 19.
    return {s.margin + col * (s.tileWidth + s.spacing), s.margin + row * (s.tileHeight + s.spacing), s.tileWidth,
            s.tileHeight};
}

int Tilemap::CountPainted() const {
    int n = 0;
    for (const Cell& c : cells) n += !c.Empty();
    return n;
}

}  // namespace engine
