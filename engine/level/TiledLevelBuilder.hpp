#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tilemap/TileBase.hpp"
#include "engine/tilemap/TiledMap.hpp"

namespace engine {

class GameObject;
class Transform;

// Builds a level's object tree from a Tiled map: one unit per tile, y up (a Tiled row r of a map
// h tiles high is y = h - r - 1), the map's bottom-left corner at the root's origin.
//
// - Tile layers become an object named after the layer with a Tilemap (unless the layer is
//   hidden: then it only collides) and children holding one BoxCollider2D each, the solid cells
//   merged into few boxes. A cell is solid when its tile has the property solid = true or the
//   layer has solid = true. Layer properties: collider (false: no boxes), tag, layer (collision
//   layer, default 9), isTrigger. The boxes are named after the layer ("Ground" if unnamed).
// - A painted tile whose kind places an object (Options::makeTile) gets that object built.
// - Each object of an object layer with a class builds the stored tree templatePrefix + class
//   under the layer's object; one without a class is a plain marker object. Its name (else the
//   template's), position (a point at the point, a box at its centre), rotation and visibility
//   come from the map; each custom property sets the field of that name on the first registered
//   component (the object's own first, then its children's) that has it. "object" properties,
//   id lists ("12,13") and class properties link to the objects built for those ids.
// - The map's custom properties set fields on the root's components; so do the custom
//   properties of its tilesets (a theme tileset names the level's look), unless the map has one
//   of the same name.
// - A polyline or polygon also gets marker objects "Point0", "Point1", ... (under an object
//   "Path" + id) and, when a component has a field `waypoints`, their positions as a list. A
//   link to such an object from a list field gives its markers.
// Problems are logged with the file name and the object id; the rest is built.
class TiledLevelBuilder {
public:
    // Makes the kind of a tile (called once per distinct tile painted); nullptr: a plain tile.
    using TileFactory = std::function<std::unique_ptr<TileBase>(
        const TiledMap::Tileset& tileset, const TiledMap::Tile& tile, const Tilemap::Cell& sprite)>;

    struct Options {
        std::string templatePrefix = "Prefabs/LevelObjects/";
        std::vector<std::string> rootComponents;  // registered component types put on the root
        int solidLayer = 9;                       // collision layer of the boxes
        TileFactory makeTile;
    };

    // The root, named after the file's stem; nullptr only when nothing could be built.
    static GameObject* Build(const TiledMap& map, std::string_view origin, Transform* parent, const Options& options);
    static GameObject* BuildFromText(std::string_view text, std::string_view origin,
                                     const std::filesystem::path& folder, Transform* parent, const Options& options);
    static GameObject* BuildFromFile(const std::filesystem::path& file, Transform* parent, const Options& options);
    // Names that may become part of a resource path: letters, digits and _, at most 64.
    static bool IsPlainName(std::string_view name);
};

}  // namespace engine
