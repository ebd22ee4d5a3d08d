/*
 * Checks how TiledMap::Parse turns Tiled's JSON into layers, tilesets, properties and objects, and
 * how the parsed map tells which cells are solid. The map texts are written or assembled in the
 * tests and parsed with a file name, which log lines repeat, and a folder, from which relative
 * image paths are resolved. Broken tile data does not make Parse fail: the map still comes back,
 * so the log and the cell values have to be looked at as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.hpp"
#include "engine/tilemap/TiledMap.hpp"
#include "support/LogCapture.hpp"

using engine::TiledMap;

namespace {

// What Tiled writes besides plain tile arrays: uncompressed base64 tile data, group layers with
// offsets, embedded tilesets, #AARRGGBB colours, class properties and tile objects.
TEST(TiledMapTest, ReadsBase64GroupsEmbeddedTilesetsAndPropertyTypes) {
    // The asset root has to be set before parsing, since image paths are stored relative to it:
    // "../sprites/a.png" seen from /game/assets/levels becomes "sprites/a.png".
    engine::Resources::SetRoot("/game/assets");
    // gids 0, 1, FLIP_X | 2, 3 as little-endian 32-bit words
    const std::string text = R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2,
      "tilewidth": 16, "tileheight": 16, "infinite": false, "backgroundcolor": "#2a1a10",
      "properties": [{"name": "tint", "type": "color", "value": "#80ff0000"},
                     {"name": "plain", "type": "color", "value": "#00ff00"},
                     {"name": "exit", "type": "object", "value": 0},
                     {"name": "speed", "type": "class", "propertytype": "Vec", "value": {"x": 1.5, "y": -2}}],
      "tilesets": [{"firstgid": 5, "name": "late", "image": "b.png", "columns": 1, "tilecount": 1},
                   {"firstgid": 1, "name": "sheet", "image": "../sprites/a.png", "columns": 2, "tilecount": 4,
                    "margin": 1, "spacing": 2, "tiles": [{"id": 3, "class": "coin", "properties": [
                        {"name": "template", "type": "string", "value": "Coin"}]}]}],
      "layers": [{"type": "group", "name": "g", "offsetx": 16, "offsety": 8, "visible": false, "layers": [
          {"id": 1, "name": "inner", "type": "tilelayer", "width": 2, "height": 2, "offsetx": 16,
           "encoding": "base64", "data": "AAAAAAEAAAACAACAAwAAAA=="}]},
        {"id": 2, "name": "things", "type": "objectgroup", "objects": [
          {"id": 4, "gid": 2147483652, "x": 32, "y": 48, "width": 16, "height": 16, "class": "Coin"},
          {"id": 5, "x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}, {"x": 16, "y": 0}, {"x": 0, "y": 16}]}]},
        {"id": 3, "name": "sky", "type": "imagelayer", "image": "sky.png"}]})";
    LogCapture log;
    auto map = TiledMap::Parse(text, "Test.tmj", "/game/assets/levels");
    // The root is global, so it is put back before the first ASSERT, which would leave the test
    // early and hand the changed root to later tests.
    engine::Resources::SetRoot({});
    ASSERT_TRUE(map.has_value());
    // The message is evaluated only when the check fails, so front() is reached only when there is
    // a line to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    ASSERT_EQ(map->layers.size(), 2u) << "the group is flattened, the picture layer skipped";
    const TiledMap::Layer& inner = map->layers[0];
    EXPECT_EQ(inner.name, "inner");
    EXPECT_FALSE(inner.visible) << "a hidden group hides its layers";
    // Offsets add up through the group: 16 from the group and 16 from the layer make 32, while y
    // has only the group's 8.
    EXPECT_FLOAT_EQ(inner.offsetX, 32);
    EXPECT_FLOAT_EQ(inner.offsetY, 8);
    // The flip bit stays in the stored gid, so code that needs the plain tile number has to mask
    // it off.
    EXPECT_EQ(inner.data, (std::vector<std::uint32_t>{0, 1, TiledMap::FLIP_X | 2, 3}));

    ASSERT_EQ(map->tilesets.size(), 2u);
    const TiledMap::Tileset& sheet = map->tilesets[0];
    // The file lists firstgid 5 before firstgid 1, so index 0 shows that the tilesets were sorted.
    EXPECT_EQ(sheet.name, "sheet") << "tilesets are kept in id order";
    EXPECT_EQ(sheet.image, "sprites/a.png");
    EXPECT_EQ(sheet.margin, 1);
    EXPECT_EQ(sheet.spacing, 2);
    // FindTile takes the id within the sheet, not the gid: id 3 here is gid 4, as firstgid is 1.
    // Id 2 lies within the four tiles too, but gets nullptr because the file has no entry for it.
    ASSERT_NE(sheet.FindTile(3), nullptr);
    EXPECT_EQ(sheet.FindTile(3)->type, "coin");
    EXPECT_EQ(sheet.FindTile(2), nullptr);
    // Flip bits are ignored in the lookup: gid 4 is the last of the sheet's range 1 to 4, gid 5
    // already starts the next tileset, and gid 0 is the empty cell.
    EXPECT_EQ(map->TilesetOf(TiledMap::FLIP_Y | 4), &sheet);
    EXPECT_EQ(map->TilesetOf(5)->name, "late");
    EXPECT_EQ(map->TilesetOf(0), nullptr);

    // Four properties are written in the file; the fifth is made from the map's backgroundcolor
    // and comes after them.
    ASSERT_EQ(map->properties.size(), 5u);
    // With eight digits the first pair is alpha: 80 gives 128 / 255, then ff, 00, 00 give pure
    // red. Six digits leave alpha at 1.
    EXPECT_EQ(map->properties[0].value.AsColor(), (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(map->properties[1].value.AsColor(), (engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(map->properties[2].value.IsNull()) << "object id 0 links to nothing";
    // A class value with x and y reads as a vector, with z filled in as 0.
    EXPECT_EQ(map->properties[3].value.AsVec3(), (engine::Vec3{1.5f, -2, 0}));
    EXPECT_EQ(map->properties[4].name, "backgroundColor") << "the map's own colour, for the level's sky";
    EXPECT_EQ(map->properties[4].value.AsColor(), (engine::Color{0x2a / 255.0f, 0x1a / 255.0f, 0x10 / 255.0f, 1}));

    const auto& objects = map->layers[1].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].type, "Coin");
    // 2147483652 is 2^31 + 4, so an object's gid keeps its flip bit just as a cell's does.
    EXPECT_EQ(objects[0].gid, TiledMap::FLIP_X | 4);
    // A polygon is kept as its three corners plus the closed flag; the first corner is not
    // repeated at the end.
    EXPECT_TRUE(objects[1].closed);
    EXPECT_EQ(objects[1].polyline.size(), 3u);
}

// The same numbers as the map with 512 cells below was made from.
std::vector<std::uint32_t> Sequence(int n) {
    // The formula and the start value 7 are tied to the compressed strings in the test below;
    // changing either means making those strings anew. The first step gives x = 1282168116, x >>
    // 16 is 19564, and 19564 % 4 is 0, so the first gid is 0. Unsigned wrap-around does no harm,
    // because the mask keeps only the low 31 bits anyway.
    std::vector<std::uint32_t> out;
    std::uint32_t x = 7;
    for (int i = 0; i < n; ++i) {
        x = (x * 1103515245u + 12345u) & 0x7fffffffu;
        out.push_back((x >> 16) % 4);
    }
    return out;
}

// Builds a map with a single layer "L" that fills it. The data goes into the JSON text as it is,
// so anything JSON does not allow inside a string has to be escaped by the caller.
std::string Compressed(int width, int height, const std::string& compression, const std::string& data) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return R"({"type": "map", "orientation": "orthogonal", "width": )" + w + R"(, "height": )" + h +
           R"(, "tilewidth": 16, "tileheight": 16, "layers": [{"name": "L", "type": "tilelayer", "width": )" + w +
           R"(, "height": )" + h + R"(, "encoding": "base64", "compression": ")" + compression + R"(", "data": ")" +
           data + R"("}]})";
}

// Tile data as Tiled saves it, compressed with zlib, gzip or zstd, and damaged on the way: each
// wrapping's checksum is checked, a cut or oversized stream refused, and Base64 read as openssl
// writes it (wrapped lines) but with nothing outside its alphabet.
TEST(TiledMapTest, ReadsCompressedTileDataAndRefusesBrokenOrOversizedData) {
    const std::string dynamic = "eNqFlYEOxCAIQwv9/3++W24mpHl4JkY3AaEUlKTWbzyrv7Pefb/7Mx3/O2TP8JCt8a9Af+oePYWtc046Hf4V3OWQnX4p9lO+wpeKOPNOLzYrsE1/0+70I+MT4GrAx+C/IY9T3xBXQz6nb6kz761Lfh226a4bD5KTitymnQY86IzwSW5r4VhH7g35ceRBUA95TljNeYt9ynTIaOGHAgNBHSfHE2sBRxJrqiXiZkHdGnhIGGTd+vJtwID43kuNaMGdfKB8pG3iZfYNX2K49cte+jrxMblmWA297sabgpoSyFDuKd9UA//eqOwBDXE12NTSM2t5Y7x8E4a94LtxiPpOw3tjqLdnfgD/CQL8";
    const std::string zstdDynamic = "KLUv/QRoXQcA8okIgjEQu5iMovIH1YP/f55HPalqov09/0Pu5dF/wvMc7/nnA2aoQd3x0n4HQIaIkNF5ETzCERCBJvhRMiXns5/H9XWe7Ced2f7qM41pvkmvvfU6QA6nqgdjXv9HB151vqPyJg5aLIfzd4ucZwodvTuI3lT4Vt+ke9+Ta6W5nLR7FQf40ycn/vBTij3BvgVDrbgFewUAnBd/75552b9oWj8Bn/Wg8u33CPrznnrR0LuEWfD/5Tkc48V+e+nT+xaeLuOhH6GtEtS8zad46qt5U39zNsyr74yXNnrey1eW5QO5kVLMe9iIFGypAjW3nfU=";
    // Wrapped at 64 columns, as `openssl base64` writes it (the JSON text carries the line breaks).
    std::string wrapped;
    // The added "\\n" is a backslash and an n, which the JSON parser turns into a line break; a
    // real line break inside a JSON string would make the whole map text invalid.
    for (size_t at = 0; at < dynamic.size(); at += 64) wrapped += dynamic.substr(at, 64) + "\\n";
    // Eight gids of four bytes each make 32 bytes, the exact size a 4 by 2 layer has to unpack to
    // and the limit named in the oversized case.
    const std::vector<std::uint32_t> half = {0, 0, 0, 0, 1, 1, 1, 1};
    struct Case {
        const char* what;
        int width, height;
        std::string compression, data;
        std::vector<std::uint32_t> tiles;  // empty: refused with the log line below
        std::string refusal = {};
    };
    // The good cases show that the wrapping is recognised from the data and not from the declared
    // name, and that a zstd frame may lack its checksum. The damaged ones mostly change a good
    // string near its end, so the stream itself still unpacks and only the check of its trailer
    // can catch it. Text that is not proper Base64 is refused before any unpacking, with a message
    // of its own.
    const std::vector<Case> cases = {
        {"zlib, fixed codes", 4, 2, "zlib", "eJxjYEAFjGgYAABIAAU=", half},
        {"zlib, dynamic codes", 64, 8, "zlib", dynamic, Sequence(512)},
        {"zlib, Base64 wrapped at 64 columns", 64, 8, "zlib", wrapped, Sequence(512)},
        {"gzip", 4, 2, "gzip", "H4sIAAAAAAACA2NgQAWMaBgAqO/RWCAAAAA=", half},
        {"gzip saved as zlib: told by its header", 4, 2, "zlib", "H4sIAAAAAAACA2NgQAWMaBgAqO/RWCAAAAA=", half},
        {"zstd with a checksum", 4, 2, "zstd", "KLUv/QRYXQAAGAAAAQIAu07IAAuCSB0F", half},
        {"zstd without one", 4, 2, "zstd", "KLUv/QBYXQAAGAAAAQIAu07IAAs=", half},
        {"zstd, compressed blocks", 64, 8, "zstd", zstdDynamic, Sequence(512)},
        {"zlib, damaged Adler-32", 4, 2, "zlib", "eNpjYEAFjGgYAABIAAQ=", {}, "broken zlib tile data (incorrect data check)"},
        {"gzip, damaged CRC-32", 4, 2, "gzip", "H4sIAAAAAAACA2NgQAWMaBgAqe/RWCAAAAA=", {}, "broken gzip tile data (incorrect data check)"},
        {"gzip, damaged length", 4, 2, "gzip", "H4sIAAAAAAACA2NgQAWMaBgAqO/RWCEAAAA=", {}, "broken gzip tile data (incorrect length check)"},
        {"zstd, damaged checksum", 4, 2, "zstd", "KLUv/QRYXQAAGAAAAQIAu07IAAuCSB0E", {}, "broken zstd tile data (Restored data doesn't match checksum)"},
        {"zlib, truncated", 64, 8, "zlib", dynamic.substr(0, 200), {}, "broken zlib tile data (truncated)"},
        {"zstd, truncated", 4, 2, "zstd", "KLUv/QRYXQAAGAAAAQIAu07I", {}, "broken zstd tile data (truncated)"},
        {"zlib, data after the stream", 4, 2, "zlib", "eJxjYEAFjGgYAABIAAUAAAA=", {}, "broken zlib tile data (data after the end"},
        {"zlib, 100000 bytes for 32", 4, 2, "zlib", "eJztwTEBAAAAwqD1T20ND6AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAVwOGrwAB", {}, "broken zlib tile data (more than 32 bytes)"},
        {"not compressed at all", 4, 2, "zlib", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", {}, "broken zlib tile data (unknown compression method)"},
        {"'=' inside the Base64", 4, 2, "zlib", "eJxjYEAF=jGgYAABIAAU=", {}, "tile data is not Base64"},
        {"Base64 cut short", 4, 2, "zlib", "eJxjYEAFjGgYAABIAAU", {}, "tile data is not Base64"},
        {"'-' in the Base64", 4, 2, "zlib", "eJxjYEAFjGgYAABIAAU=-junk", {}, "tile data is not Base64"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's refusal from counting for the next.
        LogCapture log;
        auto map = TiledMap::Parse(Compressed(c.width, c.height, c.compression, c.data), "Z.tmj", "/");
        // Holds for the refused cases as well: bad tile data costs the layer its tiles, not the
        // map its other content.
        ASSERT_TRUE(map.has_value()) << c.what;
        if (c.tiles.empty()) {
            // Here the check can fail with an empty log, when nothing was refused, so the message
            // must not call front() unguarded.
            EXPECT_TRUE(log.Contains("Z.tmj: layer L: " + c.refusal)) << c.what << ": " << (log.lines().empty() ? "" : log.lines().front());
            // A refused layer keeps its full size with every cell empty, so code that indexes by
            // width and height still finds all its cells. Nothing of a partly unpacked stream is
            // left in it.
            EXPECT_EQ(map->layers.at(0).data, std::vector<std::uint32_t>(static_cast<size_t>(c.width * c.height), 0)) << c.what;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.what << ": " << log.lines().front();
            EXPECT_EQ(map->layers.at(0).data, c.tiles) << c.what;
        }
    }
}

// Which cells are ground: the tile's own solid property, or the layer's for every painted cell;
// an empty cell, a tile of no tileset and a cell off the layer never are.
TEST(TiledMapTest, TellsSolidCellsByTileAndLayerProperty) {
    // Row 0: empty, plain tile, solid tile, tile id 9 past the 4-tile sheet.
    const std::string text = R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 1,
      "tilewidth": 16, "tileheight": 16,
      "tilesets": [{"firstgid": 1, "name": "sheet", "image": "a.png", "columns": 2, "tilecount": 4,
                    "tiles": [{"id": 1, "properties": [{"name": "solid", "type": "bool", "value": true}]}]}],
      "layers": [{"name": "tiles", "type": "tilelayer", "width": 4, "height": 1, "data": [0, 1, 2, 10]},
                 {"name": "all", "type": "tilelayer", "width": 4, "height": 1, "data": [0, 1, 2, 10],
                  "properties": [{"name": "solid", "type": "bool", "value": true}]}]})";
    LogCapture log;
    auto map = TiledMap::Parse(text, "Solid.tmj", "/");
    ASSERT_TRUE(map.has_value());
    struct Case {
        int layer, column, row;
        bool solid;
    };
    // Gid 2 is tile id 1, the one marked solid, so column 2 is solid in both layers. Gid 1 has no
    // property of its own and is solid only where the layer says so. Gid 10 would be id 9 of a
    // four-tile sheet, and even the solid layer does not make it ground. The last three cases lie
    // right of, left of and below the 4 by 1 layer.
    const Case cases[] = {
        {0, 0, 0, false}, {0, 1, 0, false}, {0, 2, 0, true}, {0, 3, 0, false},
        {1, 0, 0, false}, {1, 1, 0, true},  {1, 2, 0, true}, {1, 3, 0, false},
        {1, 4, 0, false}, {1, -1, 0, false}, {1, 1, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->IsSolidCell(map->layers.at(static_cast<size_t>(c.layer)), c.column, c.row), c.solid)
            << "layer " << c.layer << ", column " << c.column << ", row " << c.row;
    }
}

}  // namespace
