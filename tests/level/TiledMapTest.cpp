#include <gtest/gtest.h>

#include "engine/core/Resources.hpp"
#include "engine/tilemap/TiledMap.hpp"
#include "support/LogCapture.hpp"

using engine::TiledMap;

namespace {

// What Tiled writes besides plain tile arrays: uncompressed base64 tile data, group layers with
// offsets, embedded tilesets, #AARRGGBB colours, class properties and tile objects.
TEST(TiledMapTest, ReadsBase64GroupsEmbeddedTilesetsAndPropertyTypes) {
    engine::Resources::SetRoot("/game/assets");
    // gids 0, 1, FLIP_X | 2, 3 as little-endian 32-bit words
    const std::string text = R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2,
      "tilewidth": 16, "tileheight": 16, "infinite": false,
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
    engine::Resources::SetRoot({});
    ASSERT_TRUE(map.has_value());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    ASSERT_EQ(map->layers.size(), 2u) << "the group is flattened, the picture layer skipped";
    const TiledMap::Layer& inner = map->layers[0];
    EXPECT_EQ(inner.name, "inner");
    EXPECT_FALSE(inner.visible) << "a hidden group hides its layers";
    EXPECT_FLOAT_EQ(inner.offsetX, 32);
    EXPECT_FLOAT_EQ(inner.offsetY, 8);
    EXPECT_EQ(inner.data, (std::vector<std::uint32_t>{0, 1, TiledMap::FLIP_X | 2, 3}));

    ASSERT_EQ(map->tilesets.size(), 2u);
    const TiledMap::Tileset& sheet = map->tilesets[0];
    EXPECT_EQ(sheet.name, "sheet") << "tilesets are kept in id order";
    EXPECT_EQ(sheet.image, "sprites/a.png");
    EXPECT_EQ(sheet.margin, 1);
    EXPECT_EQ(sheet.spacing, 2);
    ASSERT_NE(sheet.FindTile(3), nullptr);
    EXPECT_EQ(sheet.FindTile(3)->type, "coin");
    EXPECT_EQ(sheet.FindTile(2), nullptr);
    EXPECT_EQ(map->TilesetOf(TiledMap::FLIP_Y | 4), &sheet);
    EXPECT_EQ(map->TilesetOf(5)->name, "late");
    EXPECT_EQ(map->TilesetOf(0), nullptr);

    ASSERT_EQ(map->properties.size(), 4u);
    EXPECT_EQ(map->properties[0].value.AsColor(), (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(map->properties[1].value.AsColor(), (engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(map->properties[2].value.IsNull()) << "object id 0 links to nothing";
    EXPECT_EQ(map->properties[3].value.AsVec3(), (engine::Vec3{1.5f, -2, 0}));

    const auto& objects = map->layers[1].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].type, "Coin");
    EXPECT_EQ(objects[0].gid, TiledMap::FLIP_X | 4);
    EXPECT_TRUE(objects[1].closed);
    EXPECT_EQ(objects[1].polyline.size(), 3u);
}

}  // namespace
