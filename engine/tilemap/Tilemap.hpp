#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

// The picture grid of one tile layer. Cell (x, y) covers [x, x + 1] × [y, y + 1] in the object's
// local space, y up, one unit per tile; every cell already names its sheet and tile, so drawing
// is one look-up per visible cell.
class Tilemap : public Component {
public:
    // Mirroring of a cell's picture, as painted in the editor.
    static constexpr std::uint8_t FLIP_X = 1;
    static constexpr std::uint8_t FLIP_Y = 2;
    static constexpr std::uint8_t FLIP_DIAGONAL = 4;  // with FLIP_X/FLIP_Y: quarter turns

    // A tile sheet picture cut into a grid of tiles.
    struct Sheet {
        std::string image;  // asset path; the picture may not exist yet
        int tileWidth = 16, tileHeight = 16;  // pixels
        int columns = 0, tileCount = 0, margin = 0, spacing = 0;
    };
    struct Cell {
        std::int32_t tile = -1;  // index within its sheet, -1 for an empty cell
        std::uint16_t sheet = 0;
        std::uint8_t flip = 0;
        bool Empty() const { return tile < 0; }
    };
    // A tile's place in its sheet picture, in pixels from the picture's top-left corner.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    int width = 0, height = 0;  // cells
    float opacity = 1;
    int drawOrder = 0;  // place among the level's layers as the editor draws them, lowest first
    std::vector<Sheet> sheets;
    std::vector<Cell> cells;  // width * height, bottom row first

    void Resize(int newWidth, int newHeight);
    // Out-of-range cells read as empty.
    const Cell& At(int x, int y) const;
    void Set(int x, int y, Cell cell);
    PixelRect SourceRect(const Cell& cell) const;
    int CountPainted() const;
};

}  // namespace engine
