#pragma once
#include <vector>

#include "engine/render/WorldDrawable.hpp"

namespace engine {

class Tilemap;

// Draws the Tilemap on its object: only the cells the camera sees, each from its tileset picture,
// through the object's transform (a level's horizontal stretch widens the tiles too). Tiles are
// behind the level's sprites unless a sorting order says otherwise.
class TilemapRenderer : public WorldDrawable {
public:
    static constexpr int TILE_SORTING_ORDER = -100;

    TilemapRenderer();
    void Draw(Renderer& renderer, const Camera& camera) override;

private:
    std::vector<int> sheetIds_;  // the renderer's sheet of each tileset, looked up once
};

}  // namespace engine
