#pragma once
#include <memory>
#include <string>

#include "engine/tilemap/TileBase.hpp"
#include "engine/tilemap/TiledMap.hpp"

// A painted tile that shows its picture and, when it has a template, places one copy of that
// stored tree centred in its cell, in front of the tiles.
class TemplateTile : public engine::TileBase {
public:
    static constexpr float OFFSET = 0.5f;  // from the cell's corner to its centre, x and y
    static constexpr float Z = -1.0f;

    // The kind of a painted tile: a TemplateTile when the tileset gives the tile a `template`
    // property (a level object class such as "Coin"), else nullptr (a plain tile).
    static std::unique_ptr<engine::TileBase> Make(const engine::TiledMap::Tileset& tileset,
                                                  const engine::TiledMap::Tile& tile, const engine::Tilemap::Cell& sprite);

    engine::Tilemap::Cell sprite;
    std::string objectTemplate;  // a stored tree path, empty for none

    void GetTileData(CellPosition cell, const engine::Tilemap& map, TileData& data) const override;
    bool StartUp(CellPosition cell, const engine::Tilemap& map, engine::GameObject* object) const override;
};
