/*
 * Makes tiles that carry both a picture and the path of a stored tree. GetTileData hands the two
 * over for a cell, and StartUp puts the object it is given in its place.
 */
#include "game/world/TemplateTile.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "game/world/LevelLoader.hpp"

std::unique_ptr<engine::TileBase> TemplateTile::Make(const engine::TiledMap::Tileset& tileset,
                                                     const engine::TiledMap::Tile& tile,
                                                     const engine::Tilemap::Cell& sprite) {
    const engine::TiledMap::Property* name = tile.Find("template");
    if (!name) return nullptr;
    auto made = std::make_unique<TemplateTile>();
    made->sprite = sprite;
    const std::string kind = name->value.AsString().value_or("");
    if (engine::TiledLevelBuilder::IsPlainName(kind)) {
        // "Coin" becomes "Prefabs/LevelObjects/Coin".
        made->objectTemplate = std::string(LevelLoader::TEMPLATE_PREFIX) + kind;
    } else {
        // The tile is still made and keeps its picture; its objectTemplate stays empty, so it asks
        // for no object.
        engine::Log::Error("Tileset " + tileset.name + ": tile " + std::to_string(tile.id) + ": bad template name \"" +
                           kind + "\" (letters, digits and _ only)");
    }
    return made;
}

void TemplateTile::GetTileData(CellPosition, const engine::Tilemap&, TileData& data) const {
    data.sprite = sprite;
    // A template already present in `data` wins over this tile's own.
    if (!objectTemplate.empty() && data.objectTemplate.empty()) data.objectTemplate = objectTemplate;
}

bool TemplateTile::StartUp(CellPosition cell, const engine::Tilemap&, engine::GameObject* object) const {
    if (object) {
        // Cell (3, 2) puts the object at local (3.5, 2.5, -1).
        object->transform().localPosition = {static_cast<float>(cell.x) + OFFSET, static_cast<float>(cell.y) + OFFSET, Z};
    }
    return true;
}
