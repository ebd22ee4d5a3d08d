/*
 * Builds a tree of game objects from a Tiled map. A LevelBuild makes the root, then a holder
 * object for each layer, with its tiles, collision boxes or placed objects below. Properties are
 * only queued along the way and applied once the layers are built, so a link may point to an
 * object that comes later in the map. Field setters come from the component registry and call back
 * into Resolve to turn links into objects. Awake is held back during the build, and hidden objects
 * are switched off last.
 */
#include "engine/level/TiledLevelBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/TilemapRenderer.hpp"
#include "engine/tilemap/TileBoxMerger.hpp"

namespace engine {
namespace {

constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// Cuts the text at commas, trims blanks and tabs, and drops empty items: "a, ,b" gives a and b. An
// item that AsNumber accepts is stored as a number, the rest as strings.
std::vector<FieldValue> SplitList(const std::string& text) {
    std::vector<FieldValue> items;
    size_t start = 0;
    // The last round sets end to the text's size, and start then goes one past it, which ends the
    // loop. An empty text takes one round and gives no items.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        const auto first = part.find_first_not_of(" \t"), last = part.find_last_not_of(" \t");
        part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
        if (!part.empty()) {
            FieldValue s = FieldValue::String(part);
            items.push_back(s.AsNumber() ? FieldValue::Number(*s.AsNumber()) : std::move(s));
        }
        start = end + 1;
    }
    return items;
}

// An object id read from a property; -1 (no object) for what no id can be.
long long Id(double n) { return fields::Fits<int>(n) ? static_cast<long long>(n) : -1; }

// Serves for building one map once. It keeps references to the map and the options, and pointers
// to the map's properties, so both must outlive it; Build makes it as a temporary that is gone
// after Run.
class LevelBuild : public ObjectLinker {
public:
    LevelBuild(const TiledMap& map, std::string origin, const TiledLevelBuilder::Options& options)
        : map_(map), origin_(std::move(origin)), options_(options) {}

    GameObject* Run(Transform* parent) {
        Runtime& rt = Runtime::Current();
        // The root is named after the origin without its folder and extension: maps/cave.tmx gives
        // cave.
        root_ = rt.CreateObject(std::filesystem::path(origin_).stem().string(), parent ? &parent->gameObject() : nullptr);
        // These must be on the root before Apply runs, because a map property looks for its field
        // on the root's own components first.
        for (const std::string& type : options_.rootComponents) {
            const ComponentRegistry::TypeInfo* info = ComponentRegistry::Global().Find(type);
            if (!info) {
                Log::Error(Where() + "unknown root component type \"" + type + "\"");
                continue;
            }
            root_->AddComponent(info->make());
        }
        for (const TiledMap::Layer& layer : map_.layers) {
            if (layer.kind == TiledMap::Layer::Kind::Tiles) {
                // The layer's index, taken from its address in the vector, is its draw order.
                // Object layers use up numbers too: tiles, objects, tiles gives 0 and 2 for the
                // tile layers.
                TileLayer(layer, static_cast<int>(&layer - map_.layers.data()));
            } else {
                ObjectLayer(layer);
            }
        }
        // An id of -1 keeps "object N" out of the error messages, as Where names only ids from 0
        // up.
        for (const TiledMap::Property& p : map_.properties) pending_.push_back({root_, -1, "map", &p});
        // A tileset's own properties (a theme's look) count as the map's, which win on a clash.
        std::vector<std::string_view> given;
        for (const TiledMap::Property& p : map_.properties) given.push_back(p.name);
        for (const TiledMap::Tileset& set : map_.tilesets) {
            for (const TiledMap::Property& p : set.properties) {
                // A name joins the list as soon as it is queued, so among the tilesets the first
                // one that has it wins.
                if (std::find(given.begin(), given.end(), p.name) != given.end()) continue;
                given.push_back(p.name);
                pending_.push_back({root_, -1, "tileset " + set.name, &p});
            }
        }
        // The order counts: the fields are set once the layers' objects exist, drawn paths are
        // handed over after the written properties, and hiding comes after both.
        for (const Pending& p : pending_) Apply(p);
        for (const PathObject& path : paths_) Waypoints(path);
        for (const Weak<GameObject>& object : hidden_) {
            // The references are weak, so an object destroyed during the build is passed over.
            if (object.Get()) object->SetActive(false);
        }
        return root_;
    }

    // Field setters reach this through the linker they are handed. It takes three forms of link:
    // an object with "path" and "point", as Alternatives makes them, an object with "ref", or a
    // bare id.
    GameObject* Resolve(const FieldValue& reference) override {
        if (const FieldValue* path = reference.IsObject() ? reference.Get("path") : nullptr) {
            auto it = pathsById_.find(Id(path->AsNumber().value_or(0)));
            const FieldValue* index = reference.Get("point");
            // A missing point becomes -1, which the range check refuses. The check is done on
            // doubles because converting a negative or far too large double to size_t is
            // undefined.
            const double point = index ? index->AsNumber().value_or(-1) : -1;
            if (it != pathsById_.end() && point >= 0 && point < double(it->second.size())) {
                return it->second[static_cast<size_t>(point)].Get();
            }
            Log::Error(Where(current_) + "bad path link " + reference.Describe());
            return nullptr;
        }
        const FieldValue* id = reference.IsObject() ? reference.Get("ref") : &reference;
        auto n = id ? id->AsNumber() : std::nullopt;
        if (!n) {
            Log::Error(Where(current_) + "bad object link " + reference.Describe());
            return nullptr;
        }
        auto it = ids_.find(Id(*n));
        // An id can be on record while its object is already gone; the weak reference then gives
        // null, and this is reported like an unknown id.
        if (it == ids_.end() || !it->second.Get()) {
            Log::Error(Where(current_) + "link to a missing object " + id->Describe());
            return nullptr;
        }
        return it->second.Get();
    }

private:
    // A property waiting for its field. The type is used only in messages, and property points
    // into the map.
    struct Pending {
        Weak<GameObject> object;
        int id;
        std::string type;
        const TiledMap::Property* property;
    };
    // A drawn polyline waiting for Waypoints. Its points include the layer's offset, unlike the
    // local positions of the marker objects.
    struct PathObject {
        Weak<GameObject> object;
        int id;
        std::vector<Vec3> points;
    };
    // Tells what is being set at the moment, so that Resolve, called from inside a setter, can
    // name the object and the property in its errors.
    struct Context {
        int id = -1;
        std::string property;
    };

    std::string Where() const { return "Level " + origin_ + ": "; }
    std::string Where(const Context& c) const {
        std::string w = "Level " + origin_ + ": ";
        if (c.id >= 0) w += "object " + std::to_string(c.id) + ": ";
        if (!c.property.empty()) w += "property \"" + c.property + "\": ";
        return w;
    }

    // One unit is one tile, with y counted up from the map's bottom edge. With 16-pixel tiles and
    // a map 10 tiles high, the pixel (32, 48) becomes (2, 7).
    Vec3 ToLevel(float px, float py) const {
        return {px / static_cast<float>(map_.tileWidth), static_cast<float>(map_.height) - py / static_cast<float>(map_.tileHeight), 0};
    }

    GameObject* LayerObject(const TiledMap::Layer& layer) {
        GameObject* o = Runtime::Current().CreateObject(layer.name.empty() ? "Layer" : layer.name, root_);
        // An offset is a shift and not a position, so y is only negated, without the map's height
        // that ToLevel uses.
        o->transform().localPosition = {layer.offsetX / static_cast<float>(map_.tileWidth),
                                        -layer.offsetY / static_cast<float>(map_.tileHeight), 0};
        return o;
    }

    // --- tile layers ---

    void TileLayer(const TiledMap::Layer& layer, int drawOrder) {
        GameObject* holder = LayerObject(layer);
        Tilemap grid;  // filled here, moved onto the object when the layer is shown
        grid.Resize(map_.width, map_.height);
        grid.opacity = layer.opacity;
        // The sheets follow the order of the tilesets, because a cell's sheet number below is the
        // tileset's index in the map.
        for (const TiledMap::Tileset& s : map_.tilesets) {
            grid.sheets.push_back({s.image, s.tileWidth, s.tileHeight, s.columns, s.tileCount, s.margin, s.spacing});
        }
        auto boolProperty = [&](std::string_view name, bool fallback) {
            const TiledMap::Property* p = layer.Find(name);
            // A property that does not read as a bool counts as missing.
            return p && p->value.AsBool() ? *p->value.AsBool() : fallback;
        };
        const bool colliders = boolProperty("collider", true);
        std::vector<bool> solid(grid.cells.size(), false);
        bool reportedBad = false;
        for (int row = 0; row < map_.height; ++row) {
            for (int x = 0; x < map_.width; ++x) {
                const std::uint32_t gid = layer.data[static_cast<size_t>(row) * static_cast<size_t>(map_.width) + static_cast<size_t>(x)];
                // The mask drops the flip bits, and an id of 0 is an empty cell. Such cells stay
                // out of solid as well.
                if ((gid & TiledMap::GID_MASK) == 0) continue;
                // The data runs from the top row down, while the grid counts from the bottom: in a
                // map 10 high, row 0 becomes y 9.
                const int y = map_.height - row - 1;
                const TiledMap::Tileset* set = map_.TilesetOf(gid);
                // With a firstGid of 101, the id 105 is tile 4 of its set.
                const int local = set ? static_cast<int>((gid & TiledMap::GID_MASK) - static_cast<std::uint32_t>(set->firstGid)) : -1;
                // A tileset without a positive tileCount is not checked for an upper limit.
                if (!set || (set->tileCount > 0 && local >= set->tileCount)) {
                    if (!reportedBad) {
                        Log::Error(Where() + "layer " + layer.name + ": tile id " + std::to_string(gid & TiledMap::GID_MASK) +
                                   " at column " + std::to_string(x) + ", row " + std::to_string(row) +
                                   " belongs to no tileset (further ones not reported)");
                        reportedBad = true;
                    }
                    continue;
                }
                Tilemap::Cell cell;
                cell.tile = local;
                cell.sheet = static_cast<std::uint16_t>(set - map_.tilesets.data());
                cell.flip = static_cast<std::uint8_t>(((gid & TiledMap::FLIP_X) ? Tilemap::FLIP_X : 0) |
                                                      ((gid & TiledMap::FLIP_Y) ? Tilemap::FLIP_Y : 0) |
                                                      ((gid & TiledMap::FLIP_DIAGONAL) ? Tilemap::FLIP_DIAGONAL : 0));
                const TiledMap::Tile* tile = set->FindTile(local);
                if (const TileBase* kind = TileKind(gid, *set, tile, cell)) {
                    TileBase::TileData data;
                    data.sprite = cell;
                    kind->GetTileData({x, y}, grid, data);
                    cell = data.sprite;
                    // Only noted here, because StartUp is given the layer's grid and has to see it
                    // complete.
                    if (!data.objectTemplate.empty()) placed_.push_back({{x, y}, kind, data.objectTemplate});
                }
                grid.Set(x, y, cell);
                // The flags are indexed from the bottom row, like the grid, while IsSolidCell is
                // asked with the row as Tiled counts it, from the top.
                solid[static_cast<size_t>(y) * static_cast<size_t>(map_.width) + static_cast<size_t>(x)] =
                    map_.IsSolidCell(layer, x, row);
            }
        }
        if (colliders) Boxes(layer, *holder, solid);
        Tilemap* shown = nullptr;
        // A layer hidden in Tiled gets no tilemap and no renderer, but its collision boxes and
        // tile objects are still made.
        if (layer.visible) {
            shown = holder->AddComponent<Tilemap>();
            shown->width = grid.width;
            shown->height = grid.height;
            shown->opacity = grid.opacity;
            shown->drawOrder = drawOrder;
            shown->sheets = std::move(grid.sheets);
            shown->cells = std::move(grid.cells);
            holder->AddComponent<TilemapRenderer>()->sortingOrder = TilemapRenderer::TILE_SORTING_ORDER + drawOrder;
        }
        // For a shown layer the cells have been moved out of grid, so the tile objects must be
        // given the component on the holder.
        PlaceTileObjects(*holder, shown ? *shown : grid);
    }

    // Asks makeTile once for each gid and keeps the answer, a null one too. The gid is used with
    // its flip bits, so a mirrored tile gets a kind of its own. The pointer handed out stays valid
    // because kinds_ owns the object for the whole build.
    const TileBase* TileKind(std::uint32_t gid, const TiledMap::Tileset& set, const TiledMap::Tile* tile,
                             const Tilemap::Cell& cell) {
        if (!options_.makeTile || !tile) return nullptr;
        auto it = kinds_.find(gid);
        if (it == kinds_.end()) it = kinds_.emplace(gid, options_.makeTile(set, *tile, cell)).first;
        return it->second.get();
    }

    void PlaceTileObjects(GameObject& holder, const Tilemap& grid) {
        for (const PlacedTile& p : placed_) {
            GameObject* made = PrefabLoader::Instantiate(p.objectTemplate, &holder.transform());
            if (!made) {
                Log::Error(Where() + "tile at cell " + std::to_string(p.cell.x) + ", " + std::to_string(p.cell.y) +
                           ": no template \"" + p.objectTemplate + "\"");
            }
            // StartUp is called even when the template is missing, and then gets null. If it
            // answers false, the object made for the tile is destroyed again.
            if (!p.kind->StartUp(p.cell, grid, made) && made) Runtime::Current().Destroy(made);
        }
        // The layers share this list, so without clearing it the next layer would place the same
        // objects once more.
        placed_.clear();
    }

    // Turns the solid cells into rectangles and gives each an object of its own below the layer's
    // holder, with the tag, collision layer and trigger setting read from the layer's properties.
    void Boxes(const TiledMap::Layer& layer, GameObject& holder, const std::vector<bool>& solid) {
        const TiledMap::Property* tag = layer.Find("tag");
        const TiledMap::Property* number = layer.Find("layer");
        const TiledMap::Property* trigger = layer.Find("isTrigger");
        const auto layerNumber = number ? number->value.AsNumber() : std::nullopt;
        // Only 0 to 31 is taken. A missing value, one that is no number, or one such as 40 falls
        // back to the solidLayer option.
        const int collisionLayer =
            layerNumber && *layerNumber >= 0 && *layerNumber < 32 ? static_cast<int>(*layerNumber) : options_.solidLayer;
        const std::string name = layer.name.empty() ? "Ground" : layer.name;
        for (const TileBoxMerger::Box& b : TileBoxMerger::Merge(solid, map_.width, map_.height)) {
            GameObject* o = Runtime::Current().CreateObject(name, &holder);
            o->layer = collisionLayer;
            if (tag && tag->value.IsString()) o->tag = *tag->value.AsString();
            // A box is given by its lower left corner, but the object goes to its middle: x 2 with
            // width 3 is placed at 3.5.
            o->transform().localPosition = {static_cast<float>(b.x) + static_cast<float>(b.width) / 2,
                                            static_cast<float>(b.y) + static_cast<float>(b.height) / 2, 0};
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = {static_cast<float>(b.width), static_cast<float>(b.height)};
            box->isTrigger = trigger && trigger->value.AsBool().value_or(false);
        }
    }

    // --- object layers ---

    void ObjectLayer(const TiledMap::Layer& layer) {
        GameObject* holder = LayerObject(layer);
        for (const TiledMap::Object& o : layer.objects) PlaceObject(o, *holder);
        // Only noted here: the objects are built and get their fields like others, and Run
        // switches the holder off at the end.
        if (!layer.visible) hidden_.emplace_back(holder);
    }

    void PlaceObject(const TiledMap::Object& o, GameObject& holder) {
        std::string type = o.type;
        // The object's own class comes first. A tile object without one takes the "template"
        // property of its tile, looked up without the flip bits.
        if (type.empty() && o.gid) {
            const TiledMap::Tileset* set = map_.TilesetOf(o.gid);
            const TiledMap::Tile* tile =
                set ? set->FindTile(static_cast<int>((o.gid & TiledMap::GID_MASK) - static_cast<std::uint32_t>(set->firstGid))) : nullptr;
            const TiledMap::Property* t = tile ? tile->Find("template") : nullptr;
            if (t && t->value.IsString()) type = *t->value.AsString();
        }
        GameObject* made = nullptr;
        bool standIn = false;  // its fields have nowhere to go; the missing template was logged
        if (!type.empty()) {
            // The class becomes part of a template name, so only plain names go on to the loader.
            // With a bad one, made stays null and the empty object below is used.
            if (!TiledLevelBuilder::IsPlainName(type)) {
                Log::Error(Where({o.id, {}}) + "bad class name \"" + type + "\" (letters, digits and _ only)");
            } else {
                made = PrefabLoader::Instantiate(options_.templatePrefix + type, &holder.transform());
                if (!made) {
                    Log::Error(Where({o.id, {}}) + "unknown object class \"" + type + "\": no template " +
                               options_.templatePrefix + type + "; an empty object stands in");
                }
            }
        }
        if (!made) {
            standIn = !type.empty();
            // Links, paths and hiding need an object to work on even without a template. Its name
            // is the object's own, else the class, else one such as Object7.
            made = Runtime::Current().CreateObject(o.name.empty() ? (type.empty() ? "Object" + std::to_string(o.id) : type) : o.name,
                                                   &holder);
        }
        if (!o.name.empty()) made->name = o.name;
        Transform& t = made->transform();

        // Tiled turns objects clockwise about their x, y; a tile object hangs above that point.
        float cx = 0, cy = 0;
        // cx and cy lead from the object's x, y to its middle, before turning. Points and
        // polylines have no middle to find and sit on x, y itself.
        if (!o.point && o.polyline.empty()) {
            cx = o.width / 2;
            cy = o.gid ? -o.height / 2 : o.height / 2;
        }
        const float a = o.rotation * DEG_TO_RAD, c = std::cos(a), s = std::sin(a);
        // Turns that step by the rotation before adding it. For a 32 by 16 rectangle at (0, 0)
        // turned by 90 degrees, (16, 8) becomes (-8, 16), still in Tiled's pixels with y down.
        const Vec3 at = ToLevel(o.x + cx * c - cy * s, o.y + cx * s + cy * c);
        // z stays as the template has it, since ToLevel gives 0.
        t.localPosition = {at.x, at.y, t.localPosition.z};
        // Subtracted because y points up here, which makes Tiled's clockwise turn negative. The
        // template's own rotation is kept as the starting value.
        t.localRotation -= o.rotation;
        // Changes the sign and keeps the size, so a template that is already mirrored is turned
        // back by a flip.
        if (o.gid & TiledMap::FLIP_X) t.localScale.x = -t.localScale.x;
        if (o.gid & TiledMap::FLIP_Y) t.localScale.y = -t.localScale.y;

        // An object without a positive id is built all the same, but no link can reach it.
        if (o.id > 0) {
            if (ids_.count(o.id)) Log::Error(Where({o.id, {}}) + "the id is used twice; links go to the first");
            else ids_[o.id] = made;
        }
        if (!o.polyline.empty()) Path(o, holder, *made, c, s);
        if (!standIn) {
            for (const TiledMap::Property& p : o.properties) pending_.push_back({made, o.id, type, &p});
        }
        if (!o.visible) hidden_.emplace_back(made);
    }

    // Makes a marker object for each point of the polyline, which links can resolve to, and keeps
    // the same points as positions for Waypoints. c and s are the cosine and sine of the object's
    // rotation, so the path turns with it.
    void Path(const TiledMap::Object& o, GameObject& holder, GameObject& made, float c, float s) {
        GameObject* markers = Runtime::Current().CreateObject("Path" + std::to_string(o.id), &holder);
        PathObject path{&made, o.id, {}};
        std::vector<Weak<GameObject>>& list = pathsById_[o.id];
        for (size_t k = 0; k < o.polyline.size(); ++k) {
            const Vec2 p = o.polyline[k];
            const Vec3 at = ToLevel(o.x + p.x * c - p.y * s, o.y + p.x * s + p.y * c);
            GameObject* m = Runtime::Current().CreateObject("Point" + std::to_string(k), markers);
            m->transform().localPosition = at;
            // A marker gets the layer's offset from the holder above it. A bare position has no
            // parent, so the offset is added here.
            path.points.push_back(at + holder.transform().localPosition);
            list.emplace_back(m);
        }
        paths_.push_back(std::move(path));
    }

    // --- fields ---

    struct Target {
        // Stays null when no component has the field; callers check it before they use the setter.
        Component* component = nullptr;
        const ComponentRegistry::Setter* setter = nullptr;
    };

    // Searches the object's live components in order and then the whole tree below each child, and
    // the first match wins. A property can therefore set a field on a child of a template, and one
    // of the map can reach down into the layers' objects.
    static Target FindField(GameObject& object, std::string_view field) {
        for (auto& c : object.components()) {
            Component& component = *c;
            if (!component.IsAlive()) continue;
            const ComponentRegistry::TypeInfo* info = ComponentRegistry::Global().FindByType(typeid(component));
            if (const ComponentRegistry::Setter* s = info ? info->FindField(field) : nullptr) return {&component, s};
        }
        for (Transform* child : object.transform().children()) {
            if (Target t = FindField(child->gameObject(), field); t.component) return t;
        }
        return {};
    }

    void Apply(const Pending& p) {
        GameObject* object = p.object.Get();
        // An object destroyed since its property was queued is skipped without a message.
        if (!object) return;
        const TiledMap::Property& prop = *p.property;
        // Set before the setter runs, because Resolve reads it when a link fails.
        current_ = {p.id, prop.name};
        const Target target = FindField(*object, prop.name);
        if (!target.component) {
            Log::Error(Where({p.id, {}}) + "unknown property \"" + prop.name + "\" for " +
                       (p.type.empty() ? std::string("a plain object") : "class " + p.type));
            return;
        }
        // An empty value leaves the field as the template has it, but an empty object link is
        // still handed to the setter.
        if (!prop.value.IsNull() || prop.type == "object") {
            bool set = (*target.setter)(*target.component, prop.value, *this);
            // The value is tried as written first, then in its other readings until one is
            // accepted. The error below is logged only when none was.
            for (const FieldValue& other : Alternatives(prop.value)) {
                if (set) break;
                set = (*target.setter)(*target.component, other, *this);
            }
            if (!set) {
                Log::Error(Where(current_) + "of type " + prop.type + " cannot take " + prop.value.Describe());
            }
        }
        current_ = {};
    }

    // Other readings of a value for a field that refused it: "12,13" and class members as lists,
    // a link to a path as its markers, a single value as a list of one.
    std::vector<FieldValue> Alternatives(const FieldValue& v) const {
        std::vector<FieldValue> out;
        if (v.IsString()) out.push_back(FieldValue::Array(SplitList(*v.AsString())));
        if (v.IsObject()) {
            std::vector<FieldValue> items;
            for (auto& [key, member] : v.members()) items.push_back(member);
            out.push_back(FieldValue::Array(std::move(items)));
        }
        // If 7 is the id of a path with two points, the first reading is the list of its points 0
        // and 1, which Resolve turns into the markers, and the second is the list holding just 7.
        // For another number only the second is made.
        if (v.IsNumber()) {
            auto it = pathsById_.find(Id(*v.AsNumber()));
            if (it != pathsById_.end()) {
                std::vector<FieldValue> items;
                for (size_t k = 0; k < it->second.size(); ++k) {
                    items.push_back(FieldValue::Object({{"path", v}, {"point", FieldValue::Number(double(k))}}));
                }
                out.push_back(FieldValue::Array(std::move(items)));
            }
            out.push_back(FieldValue::Array({v}));
        }
        return out;
    }

    // Hands a drawn polyline to a field called waypoints on the object or below it. Having no such
    // field is no error, as a path can also be used through links alone.
    void Waypoints(const PathObject& path) {
        GameObject* object = path.object.Get();
        if (!object) return;
        const Target target = FindField(*object, "waypoints");
        if (!target.component) return;
        std::vector<FieldValue> items;
        for (const Vec3& p : path.points) {
            items.push_back(FieldValue::Array({FieldValue::Number(p.x), FieldValue::Number(p.y), FieldValue::Number(p.z)}));
        }
        current_ = {path.id, "waypoints"};
        if (!(*target.setter)(*target.component, FieldValue::Array(std::move(items)), *this)) {
            Log::Error(Where(current_) + "the field does not take a list of points");
        }
        current_ = {};
    }

    // A tile's object waiting for the rest of its layer. kind is owned by kinds_, which lasts
    // longer than this entry.
    struct PlacedTile {
        TileBase::CellPosition cell;
        const TileBase* kind;
        std::string objectTemplate;
    };

    const TiledMap& map_;
    std::string origin_;
    const TiledLevelBuilder::Options& options_;
    GameObject* root_ = nullptr;
    // Weak, so that an object destroyed during the build reads as null and does not leave a
    // dangling pointer.
    std::map<long long, Weak<GameObject>> ids_;
    std::map<long long, std::vector<Weak<GameObject>>> pathsById_;
    std::vector<PathObject> paths_;
    std::vector<Pending> pending_;
    std::vector<Weak<GameObject>> hidden_;  // switched off once everything is set
    std::map<std::uint32_t, std::unique_ptr<TileBase>> kinds_;
    std::vector<PlacedTile> placed_;
    Context current_;
};

// Holds Awake back until the whole level exists and its fields are set.
struct AwakeBatch {
    AwakeBatch() { Runtime::Current().SuspendAwake(); }
    // Done in the destructor, so that Awake resumes on each way out of Build, an exception
    // included.
    ~AwakeBatch() { Runtime::Current().ResumeAwake(); }
};

}  // namespace

bool TiledLevelBuilder::IsPlainName(std::string_view name) {
    // A name of 64 characters passes and one of 65 does not.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // Compares against plain ASCII ranges, so the answer does not change with the locale as
        // isalnum's can.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

GameObject* TiledLevelBuilder::Build(const TiledMap& map, std::string_view origin, Transform* parent,
                                     const Options& options) {
    // Must be made before the build starts. It is destroyed after Run has returned, so Awake
    // resumes when the fields are set and the hidden objects are off.
    AwakeBatch batch;
    return LevelBuild(map, std::string(origin), options).Run(parent);
}

GameObject* TiledLevelBuilder::BuildFromText(std::string_view text, std::string_view origin,
                                             const std::filesystem::path& folder, Transform* parent,
                                             const Options& options) {
    auto map = TiledMap::Parse(text, origin, folder);
    // A text that cannot be parsed gives null and creates no object.
    return map ? Build(*map, origin, parent, options) : nullptr;
}

GameObject* TiledLevelBuilder::BuildFromFile(const std::filesystem::path& file, Transform* parent,
                                             const Options& options) {
    auto map = TiledMap::Load(file);
    // The path serves as the origin, so it appears in the messages and its file name without the
    // extension becomes the root's name.
    return map ? Build(*map, file.string(), parent, options) : nullptr;
}

}  // namespace engine
