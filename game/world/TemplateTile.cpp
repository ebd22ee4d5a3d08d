#include "game/world/TemplateTile.hpp"

#include "engine/core/GameObject.hpp"

void TemplateTile::GetTileData(CellPosition, const engine::Tilemap&, TileData& data) const {
    data.sprite = sprite;
    if (!objectTemplate.empty() && data.objectTemplate.empty()) data.objectTemplate = objectTemplate;
}

bool TemplateTile::StartUp(CellPosition cell, const engine::Tilemap&, engine::GameObject* object) const {
    if (object) {
        object->transform().localPosition = {static_cast<float>(cell.x) + OFFSET, static_cast<float>(cell.y) + OFFSET, Z};
    }
    return true;
}
