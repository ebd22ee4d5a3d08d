#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldValue.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// A Tiled JSON map (.tmj, Tiled 1.8 or later) read into plain data, in Tiled's own pixel
// coordinates (y down). Only what the game builds from is kept: orthogonal tile layers,
// object layers, tilesets (embedded or external .tsj) and custom properties.
class TiledMap {
public:
    // Bits Tiled stores in the top of a global tile id for mirrored and rotated tiles.
    static constexpr std::uint32_t FLIP_X = 0x80000000u;
    static constexpr std::uint32_t FLIP_Y = 0x40000000u;
    static constexpr std::uint32_t FLIP_DIAGONAL = 0x20000000u;
    static constexpr std::uint32_t GID_MASK = 0x0FFFFFFFu;  // also drops the hexagonal-turn bit

    // One custom property. Values are converted on reading: "color" (#AARRGGBB) becomes
    // [r, g, b, a] in 0..1, "object" an object id (0: null), "class" an object of its members.
    struct Property {
        std::string name;
        std::string type;  // Tiled's: string, int, float, bool, color, file, object, class
        FieldValue value;
    };

    struct Tile {
        int id = 0;
        std::string type;  // "type" (1.8, 1.10+) or "class" (1.9)
        std::vector<Property> properties;
        const Property* Find(std::string_view name) const;
    };

    struct Tileset {
        int firstGid = 1;
        std::string name;
        std::string source;  // the .tsj as written in the map, empty when embedded
        bool missing = false;  // an external tileset that could not be read
        // The sheet picture as an asset path ("sprites/tiles.png"), or as written when it lies
        // outside the asset folder.
        std::string image;
        int imageWidth = 0, imageHeight = 0;
        int tileWidth = 16, tileHeight = 16;
        int columns = 0, tileCount = 0, margin = 0, spacing = 0;
        std::vector<Tile> tiles;  // only the tiles that carry a class or properties, by id
        std::vector<Property> properties;
        const Tile* FindTile(int id) const;
    };

    struct Object {
        int id = 0;
        std::string name;
        std::string type;
        float x = 0, y = 0, width = 0, height = 0, rotation = 0;  // pixels, degrees clockwise
        bool visible = true;
        bool point = false;  // ellipses are placed like rectangles
        std::uint32_t gid = 0;  // a tile object; x, y is then its bottom-left corner
        std::vector<Vec2> polyline;  // pixels relative to x, y
        bool closed = false;  // the points came from a polygon
        std::vector<Property> properties;
    };

    struct Layer {
        enum class Kind { Tiles, Objects };
        Kind kind = Kind::Tiles;
        std::string name;
        bool visible = true;
        float opacity = 1;
        float offsetX = 0, offsetY = 0;  // pixels
        int width = 0, height = 0;
        std::vector<std::uint32_t> data;  // width * height global ids, top row first
        std::vector<Object> objects;
        std::vector<Property> properties;
        const Property* Find(std::string_view name) const;
    };

    int width = 0, height = 0;  // tiles
    int tileWidth = 16, tileHeight = 16;
    std::vector<Layer> layers;  // group layers are flattened, in drawing order
    std::vector<Tileset> tilesets;  // ascending firstGid
    // The map's custom properties, and its own background colour as a "color" property named
    // "backgroundColor" (unless a custom property has that name).
    std::vector<Property> properties;

    // The tileset a global id (flip bits allowed) belongs to, or nullptr for 0 or an unknown id.
    const Tileset* TilesetOf(std::uint32_t gid) const;
    // Whether a cell of a tile layer (row 0 on top) is solid ground: it is painted and the layer or
    // the cell's tile has the property solid = true.
    bool IsSolidCell(const Layer& layer, int column, int row) const;

    // Reads a map from text. `origin` names the file in log lines; external tilesets are read
    // relative to `folder` and only from inside the asset folder (Resources::Root()). Problems
    // are logged; nullopt only when there is no usable map at all.
    static std::optional<TiledMap> Parse(std::string_view text, std::string_view origin,
                                         const std::filesystem::path& folder);
    static std::optional<TiledMap> Load(const std::filesystem::path& file);
};

}  // namespace engine
