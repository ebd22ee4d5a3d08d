/*
 * Draws the visible part of a tilemap, one textured rectangle a cell. Draw resolves the map's
 * sheets to ids, carries two opposite screen corners back into map units to find the range of
 * cells, then projects each cell forward and snaps its edges. The sheet ids are kept between draws
 * and share their indices with the map's sheet list.
 */
#include "engine/render/TilemapRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/tilemap/Tilemap.hpp"

namespace engine {

namespace {
// Tile art is drawn at 16 texels a unit, as the sprite atlas is.
constexpr float PIXELS_PER_UNIT = 16;
}  // namespace

TilemapRenderer::TilemapRenderer() { sortingOrder = TILE_SORTING_ORDER; }

void TilemapRenderer::Draw(Renderer& renderer, const Camera& camera) {
    const Tilemap* map = GetComponent<Tilemap>();
    if (!map || map->width <= 0 || map->height <= 0) return;
    // Only the number of sheets is compared, so the paths are resolved at the first draw and again
    // when that number changes.
    if (sheetIds_.size() != map->sheets.size()) {
        sheetIds_.clear();
        for (const Tilemap::Sheet& sheet : map->sheets) {
            const auto file = std::filesystem::path(sheet.image).is_absolute() ? std::filesystem::path(sheet.image)
                                                                               : Resources::File(sheet.image);
            // A sheet without an image still gets an entry, -1, so that cell.sheet indexes both
            // lists alike.
            sheetIds_.push_back(sheet.image.empty() ? -1 : SpriteAtlas::SheetId(file.lexically_normal().string()));
        }
    }
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    // A flattened map covers nothing, and its transform has no inverse for the lookups below.
    if (scale.x == 0 || scale.y == 0) return;
    const float ppu = camera.PixelsPerUnit();
    // The cells under the screen, in the map's own units.
    const Vec3 a = t.InverseTransformPoint(camera.ScreenToWorldPoint({0, 0, 0}));
    const Vec3 b = t.InverseTransformPoint(camera.ScreenToWorldPoint(
        {static_cast<float>(Renderer::REFERENCE_WIDTH), static_cast<float>(Renderer::REFERENCE_HEIGHT), 0}));
    // A negative scale swaps the corners, hence min and max. Corners at 3.4 and 23.4 give cells 2
    // to 25, cut to 2 to 19 on a map 20 wide. With the map off screen the range is empty and the
    // loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 1);
    const int x1 = std::min(map->width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 1);
    const int y1 = std::min(map->height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 1);
    // Edges snap to the art's texel grid, each shared by its two tiles, so a stretched map shows no seams.
    const float texel = ppu / PIXELS_PER_UNIT;
    // At 40 screen pixels a unit a texel is 2.5 pixels, so an edge at 101 moves to 100.
    auto snap = [texel](float v) { return std::round(v / texel) * texel; };
    const Color color{1, 1, 1, map->opacity};
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Tilemap::Cell& cell = map->At(x, y);
            if (cell.tile < 0 || cell.sheet >= sheetIds_.size() || sheetIds_[cell.sheet] < 0) continue;
            const Tilemap::PixelRect src = map->SourceRect(cell);
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            const Vec3 p0 = camera.WorldToScreenPoint(t.TransformPoint({fx, fy, 0}));
            const Vec3 p1 = camera.WorldToScreenPoint(t.TransformPoint({fx + 1, fy + 1, 0}));
            const float left = snap(std::min(p0.x, p1.x)), right = snap(std::max(p0.x, p1.x));
            const float bottom = snap(std::min(p0.y, p1.y)), top = snap(std::max(p0.y, p1.y));
            // Taking min and max of the corners lost any mirroring by the transform, so a negative
            // scale is put back here as a flip; together with the cell's own flip it cancels out.
            renderer.DrawTexels(sheetIds_[cell.sheet], src.x, src.y, src.width, src.height,
                                {left, bottom, right - left, top - bottom}, color, 0, {},
                                ((cell.flip & Tilemap::FLIP_X) != 0) != (scale.x < 0),
                                ((cell.flip & Tilemap::FLIP_Y) != 0) != (scale.y < 0));
        }
    }
}

}  // namespace engine
