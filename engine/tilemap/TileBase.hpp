#pragma once
#include <string>

#include "engine/tilemap/Tilemap.hpp"

namespace engine {

class GameObject;

// A kind of painted tile that decides what its cells show and whether they place an object.
// The level builder asks every painted cell's tile kind once, while the map is built.
class TileBase {
public:
    struct CellPosition {
        int x = 0, y = 0;
    };
    // What a cell shows and, when `objectTemplate` names a stored tree, what it places.
    struct TileData {
        Tilemap::Cell sprite;
        std::string objectTemplate;
    };

    virtual ~TileBase() = default;
    virtual void GetTileData(CellPosition cell, const Tilemap& map, TileData& data) const = 0;
    // Called with the object made for the cell (nullptr when none was made); false stops the
    // builder from keeping the object.
    virtual bool StartUp(CellPosition cell, const Tilemap& map, GameObject* object) const = 0;
};

}  // namespace engine
