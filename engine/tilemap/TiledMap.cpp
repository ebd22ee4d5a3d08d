/*
 * Turns the JSON text of a map into a TiledMap and answers lookups on the result. Load reads the
 * file and hands its text to Parse, which has it parsed into a FieldValue tree and lets a Reader
 * walk that tree: map header, properties, tilesets, then layers. A bad header ends the reading
 * with nullopt, while faults further in are mostly logged and leave a default, an empty cell or a
 * skipped entry. Tilesets and their tiles are sorted while reading because TilesetOf and FindTile
 * depend on that order.
 */
#include "engine/tilemap/TiledMap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Base64.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/tilemap/Decompress.hpp"

namespace engine {
namespace {

// Maps are large arrays of numbers; a bad value must not turn into a huge allocation.
constexpr int MAX_MAP_SIDE = 4096;
// 1 << 20 is 1,048,576 cells, so 1024 x 1024 is just accepted and 2048 x 1024 is refused although
// both sides are within MAX_MAP_SIDE.
constexpr int MAX_MAP_CELLS = 1 << 20;
constexpr int MAX_TILE_LAYERS = 32;

// A key that is absent and a key holding another type both give the fallback, so callers cannot
// tell the two apart. The same holds for Num, Int and Bool.
std::string Str(const FieldValue& obj, std::string_view key, std::string fallback = {}) {
    const FieldValue* v = obj.Get(key);
    return v && v->IsString() ? *v->AsString() : fallback;
}
double Num(const FieldValue& obj, std::string_view key, double fallback = 0) {
    const FieldValue* v = obj.Get(key);
    if (!v || !v->IsNumber()) return fallback;
    // Infinity and NaN are replaced here, so they never reach the float fields or the range test
    // in Int.
    const double n = *v->AsNumber();
    return std::isfinite(n) ? n : fallback;
}
// Drops the fraction towards zero, so 3.9 becomes 3. The range test comes before the cast because
// converting a double that does not fit an int is undefined behaviour; 1e9 and beyond give the
// fallback.
int Int(const FieldValue& obj, std::string_view key, int fallback = 0) {
    const double n = Num(obj, key, fallback);
    return n > -1e9 && n < 1e9 ? static_cast<int>(n) : fallback;
}
bool Bool(const FieldValue& obj, std::string_view key, bool fallback) {
    const FieldValue* v = obj.Get(key);
    return v && v->IsBool() ? *v->AsBool() : fallback;
}
// Global ids cannot go through Int, since flip bits push them past its range: tile 1 mirrored with
// FLIP_X is 2147483649. Anything that is not a number from 0 to 4294967295 becomes 0, the empty
// cell.
std::uint32_t Gid(const FieldValue& v) {
    const double n = v.IsNumber() ? *v.AsNumber() : 0;
    return n >= 0 && n <= 4294967295.0 ? static_cast<std::uint32_t>(n) : 0;
}

// Tiled writes colours as #AARRGGBB or #RRGGBB.
FieldValue ColorValue(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return FieldValue();
    unsigned v[4] = {};
    // Reads one pair of hex digits per turn: three turns for the 7-character form, four for the
    // 9-character one.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string byte = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
        // end stops at the first character that is not a hex digit, so a pair such as "G0" makes
        // the whole colour null.
        if (!end || *end) return FieldValue();
    }
    const bool alpha = text.size() == 9;
    // With nine characters the first pair is alpha and the colours move up by one: "#80FF0000"
    // gives r = 1, g = 0, b = 0 and a = 128 / 255. With seven, alpha is 255 and so 1.
    const unsigned a = alpha ? v[0] : 255, r = v[alpha ? 1 : 0], g = v[alpha ? 2 : 1], b = v[alpha ? 3 : 2];
    return FieldValue::Array({FieldValue::Number(r / 255.0), FieldValue::Number(g / 255.0),
                              FieldValue::Number(b / 255.0), FieldValue::Number(a / 255.0)});
}

// Reads the custom properties of a map, tileset, tile, layer or object. An owner without the key
// gives an empty list silently, and an entry lacking a name or value is logged and skipped while
// the rest are kept. Names are not checked for duplicates; FindIn later returns the first match.
std::vector<TiledMap::Property> Properties(const FieldValue& owner, const std::string& where) {
    std::vector<TiledMap::Property> out;
    const FieldValue* list = owner.Get("properties");
    if (!list) return out;
    if (!list->IsArray()) {
        Log::Error(where + ": properties are not a list (maps older than Tiled 1.2 are not read)");
        return out;
    }
    for (const FieldValue& p : list->items()) {
        TiledMap::Property prop;
        prop.name = Str(p, "name");
        prop.type = Str(p, "type", "string");
        const FieldValue* value = p.Get("value");
        if (prop.name.empty() || !value) {
            Log::Error(where + ": a property without name or value");
            continue;
        }
        // A colour that cannot be read stays in the list with a null value, so a search by name
        // still finds the property.
        if (prop.type == "color") {
            prop.value = value->IsString() ? ColorValue(*value->AsString()) : FieldValue();
        } else if (prop.type == "object") {
            prop.value = value->AsNumber() && *value->AsNumber() != 0 ? FieldValue::Number(*value->AsNumber())
                                                                       : FieldValue();
        } else {
            prop.value = *value;
        }
        out.push_back(std::move(prop));
    }
    return out;
}

// The pointer leads into the list itself and is valid only until that list is changed or
// destroyed.
const TiledMap::Property* FindIn(const std::vector<TiledMap::Property>& list, std::string_view name) {
    for (auto& p : list) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Paths in map files are relative to the file; the game keeps asset paths relative to the root.
std::string AssetPath(const std::filesystem::path& folder, const std::string& written) {
    if (written.empty()) return {};
    const std::filesystem::path full = (folder / written).lexically_normal();
    // Works on the path text alone, without touching the disk. With root "assets" and folder
    // "assets/levels", "../sprites/tiles.png" normalises to "assets/sprites/tiles.png" and comes
    // out as "sprites/tiles.png". A result that is empty or starts with ".." has no place below
    // the root, so the full path is returned instead.
    const std::filesystem::path rel = full.lexically_relative(Resources::Root().lexically_normal());
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return full.generic_string();
}

// Unlike AssetPath this asks the file system, so symbolic links are resolved before the comparison
// and a link leading out of the root counts as outside. weakly_canonical also accepts a path whose
// last parts do not exist, which leaves a missing file for the caller to report. A file system
// error while resolving the file counts as outside.
bool InsideAssets(const std::filesystem::path& file) {
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(Resources::Root(), ec);
    const auto full = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    const auto rel = full.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Holds what the reading steps of one map share: the name for log lines, the folder for relative
// paths and the running count of tile layers. That count is never reset, so each map needs a new
// Reader.
class Reader {
public:
    Reader(std::string origin, std::filesystem::path folder) : origin_(std::move(origin)), folder_(std::move(folder)) {}

    // The order matters: TileData needs the map size checked here, and the background colour has
    // to look through the custom properties already read. A missing orientation passes as
    // orthogonal, but a missing type is refused.
    std::optional<TiledMap> Map(const FieldValue& root) {
        if (!root.IsObject() || Str(root, "type") != "map") {
            Log::Error("Level " + origin_ + ": not a Tiled map (no \"type\": \"map\")");
            return std::nullopt;
        }
        if (Str(root, "orientation", "orthogonal") != "orthogonal") {
            Log::Error("Level " + origin_ + ": only orthogonal maps are supported, not " + Str(root, "orientation"));
            return std::nullopt;
        }
        if (Bool(root, "infinite", false)) {
            Log::Error("Level " + origin_ + ": infinite maps are not supported");
            return std::nullopt;
        }
        TiledMap map;
        map.width = Int(root, "width");
        map.height = Int(root, "height");
        map.tileWidth = Int(root, "tilewidth", 16);
        map.tileHeight = Int(root, "tileheight", 16);
        // The sides are tested before they are multiplied; at the largest allowed, 4096 x 4096 =
        // 16,777,216, the product still fits an int. A missing width or height was read as 0 and
        // is refused here too.
        if (map.width <= 0 || map.height <= 0 || map.width > MAX_MAP_SIDE || map.height > MAX_MAP_SIDE ||
            map.width * map.height > MAX_MAP_CELLS || map.tileWidth <= 0 || map.tileHeight <= 0) {
            Log::Error("Level " + origin_ + ": bad map size " + std::to_string(map.width) + "x" +
                       std::to_string(map.height) + " of " + std::to_string(map.tileWidth) + "x" +
                       std::to_string(map.tileHeight) + " pixel tiles");
            return std::nullopt;
        }
        if (map.tileWidth != 16 || map.tileHeight != 16) {
            Log::Warning("Level " + origin_ + ": tiles of " + std::to_string(map.tileWidth) + "x" +
                         std::to_string(map.tileHeight) + " pixels, the game's are 16x16");
        }
        map.properties = Properties(root, "Level " + origin_);
        if (const auto background = Str(root, "backgroundcolor"); !background.empty() &&
                                                                   !FindIn(map.properties, "backgroundColor")) {
            FieldValue colour = ColorValue(background);
            if (colour.IsNull()) {
                Log::Warning("Level " + origin_ + ": backgroundcolor \"" + background + "\" is not #RRGGBB or #AARRGGBB");
            } else {
                map.properties.push_back({"backgroundColor", "color", std::move(colour)});
            }
        }
        if (const FieldValue* sets = root.Get("tilesets"); sets && sets->IsArray()) {
            for (const FieldValue& s : sets->items()) TilesetEntry(s, map);
        }
        // TilesetOf stops at the first tileset that starts beyond the id it looks for, so it needs
        // them in ascending order whatever the order in the file.
        std::sort(map.tilesets.begin(), map.tilesets.end(),
                  [](auto& a, auto& b) { return a.firstGid < b.firstGid; });
        if (const FieldValue* layers = root.Get("layers"); layers && layers->IsArray()) {
            Layers(*layers, map, true, 0, 0);
        }
        return map;
    }

private:
    // An external tileset that fails to load is still added, with only firstGid, source and
    // missing filled in. Its ids then resolve to it; without the entry they would fall to the
    // tileset before it and show the wrong tiles.
    void TilesetEntry(const FieldValue& entry, TiledMap& map) {
        TiledMap::Tileset set;
        set.firstGid = Int(entry, "firstgid", 0);
        if (set.firstGid <= 0) {
            Log::Error("Level " + origin_ + ": a tileset without firstgid is skipped");
            return;
        }
        set.source = Str(entry, "source");
        if (set.source.empty()) {
            Fill(entry, folder_, set, "Level " + origin_ + ": tileset");
        } else {
            External(set);
        }
        map.tilesets.push_back(std::move(set));
    }

    void External(TiledMap::Tileset& set) {
        const std::filesystem::path file = (folder_ / set.source).lexically_normal();
        const std::string where = "Level " + origin_ + ": tileset " + set.source;
        // Set before the checks, so every early return below leaves the tileset marked as missing;
        // it is cleared only once the parsed file has proved to be a tileset.
        set.missing = true;
        if (!InsideAssets(file)) {
            Log::Error(where + " lies outside the asset folder and is not read");
            return;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            Log::Error(where + " is missing");
            return;
        }
        auto text = Resources::ReadText(file);
        if (!text) return;
        auto parsed = PrefabLoader::ParseJson(*text, file.string());
        if (!parsed || !parsed->IsObject()) {
            Log::Error(where + " is not a Tiled tileset");
            return;
        }
        // A file without a type is taken for a tileset; one that names another type, such as a
        // map, is refused.
        if (Str(*parsed, "type", "tileset") != "tileset") {
            Log::Error(where + " is a \"" + Str(*parsed, "type") + "\", not a tileset");
            return;
        }
        set.missing = false;
        Fill(*parsed, file.parent_path(), set, where);
    }

    // Serves embedded and external tilesets alike. folder must be the one holding the JSON that
    // names the picture: the map's folder for an embedded set, the tileset file's own for an
    // external one.
    static void Fill(const FieldValue& ts, const std::filesystem::path& folder, TiledMap::Tileset& set,
                     const std::string& where) {
        set.name = Str(ts, "name");
        set.image = AssetPath(folder, Str(ts, "image"));
        set.imageWidth = Int(ts, "imagewidth");
        set.imageHeight = Int(ts, "imageheight");
        set.tileWidth = Int(ts, "tilewidth", 16);
        set.tileHeight = Int(ts, "tileheight", 16);
        // Negative counts and distances become 0. A tileCount of 0 has a meaning later:
        // IsSolidCell then applies no upper bound to the tile number.
        set.columns = std::max(0, Int(ts, "columns"));
        set.tileCount = std::max(0, Int(ts, "tilecount"));
        set.margin = std::max(0, Int(ts, "margin"));
        set.spacing = std::max(0, Int(ts, "spacing"));
        set.properties = Properties(ts, where);
        if (set.image.empty()) Log::Warning(where + ": no sheet picture (picture collections are not drawn)");
        else if (set.columns <= 0 || set.tileWidth <= 0 || set.tileHeight <= 0) {
            Log::Error(where + ": " + std::to_string(set.columns) + " columns of " + std::to_string(set.tileWidth) + "x" +
                       std::to_string(set.tileHeight) + " pixel tiles cut no tiles from its picture; its tiles are not drawn");
        }
        if (const FieldValue* tiles = ts.Get("tiles"); tiles && tiles->IsArray()) {
            for (const FieldValue& t : tiles->items()) {
                TiledMap::Tile tile;
                tile.id = Int(t, "id", -1);
                // Tile ids count from 0, so -1 can stand for an entry without an id, which is
                // dropped.
                if (tile.id < 0) continue;
                // "class" is consulted only when "type" is absent or not a string; an empty "type"
                // is kept as it is.
                tile.type = Str(t, "type", Str(t, "class"));
                tile.properties = Properties(t, where + " tile " + std::to_string(tile.id));
                set.tiles.push_back(std::move(tile));
            }
            // FindTile does a binary search by id and would miss tiles in an unsorted list.
            std::sort(set.tiles.begin(), set.tiles.end(), [](auto& a, auto& b) { return a.id < b.id; });
        }
    }

    // Flattens groups by calling itself with the group's state. Offsets add up: a layer at offsetx
    // 8 inside a group at 16 ends at 24. Visibility is combined, so one hidden group hides
    // everything below it, yet hidden layers are still stored, with visible false, for callers to
    // decide.
    void Layers(const FieldValue& list, TiledMap& map, bool visible, float offX, float offY) {
        for (const FieldValue& l : list.items()) {
            if (!l.IsObject()) continue;
            const std::string type = Str(l, "type");
            const bool shown = visible && Bool(l, "visible", true);
            const float x = offX + static_cast<float>(Num(l, "offsetx")), y = offY + static_cast<float>(Num(l, "offsety"));
            if (type == "group") {
                if (const FieldValue* inner = l.Get("layers"); inner && inner->IsArray()) Layers(*inner, map, shown, x, y);
                continue;
            }
            if (type != "tilelayer" && type != "objectgroup") continue;  // picture layers are decoration only
            // The type test comes first, so object layers do not raise the count. The counter is a
            // member, which makes the limit hold across all groups together.
            if (type == "tilelayer" && ++tileLayers_ > MAX_TILE_LAYERS) {
                Log::Error("Level " + origin_ + ": more than " + std::to_string(MAX_TILE_LAYERS) +
                           " tile layers, layer " + Str(l, "name") + " is skipped");
                continue;
            }
            TiledMap::Layer layer;
            layer.name = Str(l, "name");
            layer.visible = shown;
            layer.opacity = static_cast<float>(Num(l, "opacity", 1));
            layer.offsetX = x;
            layer.offsetY = y;
            layer.properties = Properties(l, "Level " + origin_ + ": layer " + layer.name);
            if (type == "tilelayer") {
                layer.kind = TiledMap::Layer::Kind::Tiles;
                TileData(l, map, layer);
            } else {
                layer.kind = TiledMap::Layer::Kind::Objects;
                if (const FieldValue* objects = l.Get("objects"); objects && objects->IsArray()) {
                    for (const FieldValue& o : objects->items()) Object(o, layer);
                }
            }
            map.layers.push_back(std::move(layer));
        }
    }

    // Fills layer.data with one id per map cell. The vector starts at full size with zeros, so
    // after any early return or short input the remaining cells are simply empty and indexing by
    // map size still works.
    void TileData(const FieldValue& l, const TiledMap& map, TiledMap::Layer& layer) {
        const std::string where = "Level " + origin_ + ": layer " + layer.name;
        layer.width = Int(l, "width", map.width);
        layer.height = Int(l, "height", map.height);
        if (layer.width != map.width || layer.height != map.height) {
            Log::Error(where + ": size differs from the map's, its tiles are fitted to the map");
        }
        layer.width = map.width;
        layer.height = map.height;
        const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
        layer.data.assign(cells, 0);
        const FieldValue* data = l.Get("data");
        if (!data) return;
        const std::string encoding = Str(l, "encoding", "csv");
        // The kind of value decides, not the "encoding" key: a list is read as plain ids whatever
        // the key says. Too many entries are cut off, too few leave the last cells empty, and both
        // are logged.
        if (data->IsArray()) {
            const size_t n = std::min(cells, data->items().size());
            for (size_t i = 0; i < n; ++i) layer.data[i] = Gid(data->items()[i]);
            if (data->items().size() != cells) {
                Log::Error(where + ": " + std::to_string(data->items().size()) + " tiles for " +
                           std::to_string(cells) + " cells");
            }
            return;
        }
        if (encoding != "base64" || !data->IsString()) {
            Log::Error(where + ": unsupported encoding " + encoding);
            return;
        }
        const std::string compression = Str(l, "compression");
        auto bytes = Base64::Decode(*data->AsString());
        if (!bytes) {
            Log::Error(where + ": tile data is not Base64");
            return;
        }
        if (!compression.empty()) {
            std::string why;
            if (compression == "zlib" || compression == "gzip") {
                // Each id takes four bytes, so cells * 4 is the exact size a whole layer unpacks
                // to.
                bytes = Decompress::Deflated(*bytes, cells * 4, why);
            } else if (compression == "zstd") {
                bytes = Decompress::Zstd(*bytes, cells * 4, why);
            } else {
                Log::Error(where + ": unsupported encoding base64 with " + compression +
                           " compression (save the map with CSV, zlib, gzip or zstd tile data)");
                return;
            }
            if (!bytes) {
                Log::Error(where + ": broken " + compression + " tile data (" + why + ")");
                return;
            }
        }
        // A wrong size is logged but not fatal, and the whole ids that are there get used. For 4
        // cells and 10 bytes, n is min(4, 10 / 4) = 2: two cells are filled, two stay empty and
        // the last two bytes are ignored.
        if (bytes->size() != cells * 4) {
            Log::Error(where + ": base64 tile data does not hold " + std::to_string(cells) + " tiles");
        }
        const size_t n = std::min(cells, bytes->size() / 4);
        for (size_t i = 0; i < n; ++i) {
            // Ids are stored lowest byte first, and building them by shifts gives the same result
            // on any host. The bytes 5, 0, 0, 128 become 0x80000005, tile 5 with FLIP_X set.
            const auto* b = reinterpret_cast<const std::uint8_t*>(bytes->data()) + i * 4;
            layer.data[i] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                            std::uint32_t(b[3]) << 24;
        }
    }

    // Positions stay as written in the object; the layer's offset is not added and remains in the
    // layer. An object that refers to a template is still stored, with just the fields present in
    // the map.
    void Object(const FieldValue& o, TiledMap::Layer& layer) {
        if (!o.IsObject()) return;
        TiledMap::Object obj;
        obj.id = Int(o, "id");
        obj.name = Str(o, "name");
        obj.type = Str(o, "type", Str(o, "class"));
        obj.x = static_cast<float>(Num(o, "x"));
        obj.y = static_cast<float>(Num(o, "y"));
        obj.width = static_cast<float>(Num(o, "width"));
        obj.height = static_cast<float>(Num(o, "height"));
        obj.rotation = static_cast<float>(Num(o, "rotation"));
        obj.visible = Bool(o, "visible", true);
        obj.point = Bool(o, "point", false);
        obj.gid = o.Get("gid") ? Gid(*o.Get("gid")) : 0;
        const std::string where = "Level " + origin_ + ": object " + std::to_string(obj.id);
        if (o.Get("template")) {
            Log::Error(where + ": Tiled object templates (.tx) are not read; detach the template in Tiled");
        }
        // "polygon" is looked up only when there is no "polyline", and closed is set by that
        // second case alone. The points stay relative to the object's x and y.
        const FieldValue* path = o.Get("polyline");
        if (!path) {
            path = o.Get("polygon");
            obj.closed = path != nullptr;
        }
        if (path && path->IsArray()) {
            for (const FieldValue& p : path->items()) {
                obj.polyline.emplace_back(static_cast<float>(Num(p, "x")), static_cast<float>(Num(p, "y")));
            }
        }
        obj.properties = Properties(o, where);
        layer.objects.push_back(std::move(obj));
    }

    std::string origin_;
    std::filesystem::path folder_;
    // Tile layers met so far, including those skipped for being over the limit.
    int tileLayers_ = 0;
};

}  // namespace

const TiledMap::Property* TiledMap::Tile::Find(std::string_view name) const { return FindIn(properties, name); }
const TiledMap::Property* TiledMap::Layer::Find(std::string_view name) const { return FindIn(properties, name); }

// Null is a normal answer: tiles without a class or properties may have no entry.
const TiledMap::Tile* TiledMap::Tileset::FindTile(int id) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), id, [](const Tile& t, int v) { return t.id < v; });
    return it != tiles.end() && it->id == id ? &*it : nullptr;
}

// Combines the layer and tileset lookups. Positions outside the layer are not solid, so callers
// may probe neighbours of edge cells, and an object layer, whose size stays 0 x 0, has no solid
// cell.
bool TiledMap::IsSolidCell(const Layer& layer, int column, int row) const {
    if (column < 0 || row < 0 || column >= layer.width || row >= layer.height) return false;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(layer.width) + static_cast<size_t>(column);
    const std::uint32_t gid = index < layer.data.size() ? layer.data[index] : 0;
    const Tileset* set = TilesetOf(gid);
    // The flip bits must go before the subtraction. With firstGid 101, id 0x80000069 masks to 105
    // and gives local tile 4.
    const int local = set ? static_cast<int>((gid & GID_MASK) - static_cast<std::uint32_t>(set->firstGid)) : -1;
    // TilesetOf does not look at the tile count, so an id past the end of its tileset is sorted
    // out here. With a tileCount of 10, local tiles 0 to 9 pass and 10 is not solid.
    if (!set || (set->tileCount > 0 && local >= set->tileCount)) return false;  // a tile of no tileset
    const Property* all = layer.Find("solid");
    // solid = true on the layer decides for each painted cell, even when the tile itself says
    // false. A false or non-boolean value on the layer leaves the choice to the tile.
    if (all && all->value.AsBool().value_or(false)) return true;
    const Tile* tile = set->FindTile(local);
    const Property* own = tile ? tile->Find("solid") : nullptr;
    return own && own->value.AsBool().value_or(false);
}

// Picks the last tileset that starts at or below the id. With tilesets starting at 1 and 101, id
// 100 belongs to the first and 101 or 150 to the second; an id below the first start gives null.
// The pointer leads into tilesets and lasts only as long as that vector is unchanged.
const TiledMap::Tileset* TiledMap::TilesetOf(std::uint32_t gid) const {
    const std::uint32_t id = gid & GID_MASK;
    if (id == 0) return nullptr;
    const Tileset* found = nullptr;
    for (const Tileset& s : tilesets) {
        if (static_cast<std::uint32_t>(s.firstGid) > id) break;
        found = &s;
    }
    return found;
}

std::optional<TiledMap> TiledMap::Parse(std::string_view text, std::string_view origin,
                                        const std::filesystem::path& folder) {
    auto root = PrefabLoader::ParseJson(text, "level " + std::string(origin));
    if (!root) return std::nullopt;
    // A new Reader for each call keeps the layer count and folder of one map from reaching the
    // next.
    return Reader(std::string(origin), folder).Map(*root);
}

std::optional<TiledMap> TiledMap::Load(const std::filesystem::path& file) {
    auto text = Resources::ReadText(file);
    if (!text) {
        Log::Error("Level " + file.string() + ": missing file");
        return std::nullopt;
    }
    // The map's own folder becomes the base for its relative tileset and picture paths.
    return Parse(*text, file.string(), file.parent_path());
}

}  // namespace engine
