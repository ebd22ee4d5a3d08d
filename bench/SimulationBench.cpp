#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/GameComponents.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/EventManager.hpp"
#include "game/player/Player.hpp"
#include "game/ui/BaseScene.hpp"
#include "game/ui/GameScene.hpp"
#include "game/world/LevelLoader.hpp"
#include "bench/ShippedLevels.hpp"

namespace {
namespace fs = std::filesystem;

engine::Vec2 PadCentre(const char* name) {
    engine::GameObject* pad = engine::GameObject::Find(name);
    const auto* rect = pad ? pad->GetComponent<engine::RectTransform>() : nullptr;
    const engine::ScreenRect r = rect ? rect->GetScreenRect() : engine::ScreenRect{};
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// --- the stress level ---

// What a level object's template tells about it: its tag, and whether any of its boxes is solid.
struct TemplateFacts {
    std::string tag;
    bool solid = false;
};

// The members of an array field; none when the field is missing.
const std::vector<engine::FieldValue>& Items(const engine::FieldValue* array) {
    static const std::vector<engine::FieldValue> none;
    return array ? array->items() : none;
}

bool HasSolidBox(const engine::FieldValue& node) {
    for (const engine::FieldValue& c : Items(node.Get("components"))) {
        const engine::FieldValue* kind = c.Get("type");
        const engine::FieldValue* fields = c.Get("fields");
        const engine::FieldValue* trigger = fields ? fields->Get("isTrigger") : nullptr;
        if (kind && kind->AsString() == "BoxCollider2D" && !(trigger && trigger->AsBool().value_or(false))) return true;
    }
    for (const engine::FieldValue& child : Items(node.Get("children"))) {
        if (HasSolidBox(child)) return true;
    }
    return false;
}

TemplateFacts ReadTemplate(const std::string& type) {
    const auto text = engine::Resources::ReadText(engine::Resources::File("prefabs/LevelObjects/" + type + ".json"));
    const auto root = text ? engine::PrefabLoader::ParseJson(*text, type) : std::nullopt;
    if (!root) return {};
    const engine::FieldValue* tag = root->Get("tag");
    return {tag ? tag->AsString().value_or("") : "", HasSolidBox(*root)};
}

// Makes a level `times` as full: every enemy, brick, coin and item placement (a template tagged
// Enemy, Brick, Coin or Skill) gets times - 1 copies, spread evenly over the stretch of the level
// those placements cover. A copy goes to the first free cell at or above its spot, further right
// when the column has none: no solid tile, no solid fixture, no other enemy, brick, coin or item
// there. A copy of what stands on something solid must stand so too; where no such cell is left
// (ten times a level's walkers can outnumber its floor), it starts above ground and drops, never
// above a pit. Walkers are placed first, so the floor goes to them. Returns the copies placed.
class StressFill {
public:
    explicit StressFill(engine::TiledMap& map) : map_(map), solid_(Cells()), taken_(Cells()) {}

    int Fill(int times) {
        MarkGround();
        int first = map_.width, last = -1, nextId = 1;
        for (const engine::TiledMap::Layer& layer : map_.layers) {
            for (const engine::TiledMap::Object& o : layer.objects) {
                nextId = std::max(nextId, o.id + 1);
                const Footprint f = FootprintOf(o);
                Mark(f, Facts(o.type));
                if (Multiplied(o)) {
                    first = std::min(first, f.column);
                    last = std::max(last, f.column + f.width - 1);
                }
            }
        }
        const int stretch = last - first + 1;
        if (stretch <= 0 || times < 2) return 0;
        std::vector<std::pair<engine::TiledMap::Layer*, engine::TiledMap::Object>> standing, rest;
        for (engine::TiledMap::Layer& layer : map_.layers) {
            for (const engine::TiledMap::Object& o : layer.objects) {
                if (!Multiplied(o)) continue;
                const Footprint f = FootprintOf(o);
                (SolidUnder(f) ? standing : rest).emplace_back(&layer, o);
            }
        }
        int placed = 0;
        for (const auto* group : {&standing, &rest}) {
            for (const auto& [layer, original] : *group) {
                const Footprint from = FootprintOf(original);
                const std::vector<Support> supports =
                    group == &standing ? std::vector<Support>{Support::On, Support::Over} : std::vector<Support>{Support::None};
                for (int k = 1; k < times; ++k) {
                    const int column = first + (from.column - first + k * stretch / times) % stretch;
                    std::optional<Footprint> spot;
                    for (Support support : supports) {
                        if (!spot) spot = FreeSpot(from, column, support, first, stretch);
                    }
                    if (!spot) continue;
                    layer->objects.push_back(Copy(original, *spot, from, nextId++));
                    Mark(*spot, Facts(original.type));
                    ++placed;
                }
            }
        }
        return placed;
    }

private:
    // The cells an object covers, in Tiled's grid (row 0 on top).
    struct Footprint {
        int column = 0, row = 0, width = 1, height = 1;
        bool multiplied = false;
    };
    // What a copy needs below it: solid right under it, solid somewhere under it, nothing.
    enum class Support { On, Over, None };

    std::vector<bool> Cells() const { return std::vector<bool>(static_cast<size_t>(map_.width * map_.height), false); }
    bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < map_.width && row < map_.height; }
    size_t Index(int column, int row) const { return static_cast<size_t>(row * map_.width + column); }

    const TemplateFacts& Facts(const std::string& type) {
        auto it = facts_.find(type);
        if (it == facts_.end()) it = facts_.emplace(type, type.empty() ? TemplateFacts{} : ReadTemplate(type)).first;
        return it->second;
    }

    bool Multiplied(const engine::TiledMap::Object& o) {
        const std::string& tag = Facts(o.type).tag;
        return tag == "Enemy" || tag == "Brick" || tag == "Coin" || tag == "Skill";
    }

    Footprint FootprintOf(const engine::TiledMap::Object& o) {
        const float w = static_cast<float>(map_.tileWidth), h = static_cast<float>(map_.tileHeight);
        const float top = o.gid ? o.y - o.height : o.y;  // a tile object stands on its point
        Footprint f;
        f.column = static_cast<int>(std::floor(o.x / w));
        f.row = static_cast<int>(std::floor(top / h));
        if (o.width > 0) f.width = std::max(1, static_cast<int>(std::ceil((o.x + o.width) / w)) - f.column);
        if (o.height > 0) f.height = std::max(1, static_cast<int>(std::ceil((top + o.height) / h)) - f.row);
        f.multiplied = Multiplied(o);
        return f;
    }

    engine::TiledMap::Object Copy(const engine::TiledMap::Object& original, const Footprint& to, const Footprint& from,
                                  int id) const {
        engine::TiledMap::Object copy = original;
        copy.id = id;
        copy.x += static_cast<float>((to.column - from.column) * map_.tileWidth);
        copy.y += static_cast<float>((to.row - from.row) * map_.tileHeight);
        for (engine::TiledMap::Property& p : copy.properties) {
            // A link to itself (its own route) becomes the copy's own; links to others are kept.
            if (p.type == "object" && p.value.AsNumber() == static_cast<double>(original.id))
                p.value = engine::FieldValue::Number(id);
        }
        return copy;
    }

    // Solid tile layers that really stop things: not zones (triggers), not decoration.
    void MarkGround() {
        for (const engine::TiledMap::Layer& layer : map_.layers) {
            const engine::TiledMap::Property* collider = layer.Find("collider");
            const engine::TiledMap::Property* trigger = layer.Find("isTrigger");
            if (layer.kind != engine::TiledMap::Layer::Kind::Tiles || (collider && !collider->value.AsBool().value_or(true)) ||
                (trigger && trigger->value.AsBool().value_or(false)))
                continue;
            for (int row = 0; row < map_.height; ++row) {
                for (int column = 0; column < map_.width; ++column) {
                    if (map_.IsSolidCell(layer, column, row)) solid_[Index(column, row)] = taken_[Index(column, row)] = true;
                }
            }
        }
    }

    void Mark(const Footprint& f, const TemplateFacts& facts) {
        for (int row = f.row; row < f.row + f.height; ++row) {
            for (int column = f.column; column < f.column + f.width; ++column) {
                if (!Inside(column, row)) continue;
                if (facts.solid) solid_[Index(column, row)] = true;
                if (facts.solid || f.multiplied) taken_[Index(column, row)] = true;
            }
        }
    }

    bool SolidUnder(const Footprint& f, int depth = 1) const {
        for (int row = f.row + f.height; row < f.row + f.height + depth; ++row) {
            for (int column = f.column; column < f.column + f.width; ++column) {
                if (Inside(column, row) && solid_[Index(column, row)]) return true;
            }
        }
        return false;
    }

    bool Free(const Footprint& f) const {
        for (int row = f.row; row < f.row + f.height; ++row) {
            for (int column = f.column; column < f.column + f.width; ++column) {
                if (!Inside(column, row) || taken_[Index(column, row)]) return false;
            }
        }
        return true;
    }

    std::optional<Footprint> FreeSpot(const Footprint& from, int column, Support support, int first, int stretch) const {
        for (int step = 0; step < stretch; ++step) {
            Footprint f = from;
            f.column = first + (column - first + step) % stretch;
            for (f.row = from.row; f.row >= 0; --f.row) {
                const bool held = support == Support::None || SolidUnder(f, support == Support::On ? 1 : map_.height);
                if (Free(f) && held) return f;
            }
        }
        return std::nullopt;
    }

    engine::TiledMap& map_;
    std::vector<bool> solid_;  // ground, bricks and fixtures that stop the hero
    std::vector<bool> taken_;  // the same, and every enemy, coin and item
    std::map<std::string, TemplateFacts> facts_;
};

// --- the frames ---

// Headless frames of the level scene on the largest level, the hero running right on the right
// pad with a jump tapped twice a second, as a player's thumbs would. An attempt that ends (a
// fall, an enemy, the flag) starts again from a fresh scene, outside the clock. With `fullness`
// above 1 the level is first made that many times as full (StressFill) and built from the map
// so changed instead of its file.
void SimulateLargest(benchmark::State& state, int fullness) {
    const auto previousLevel = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::None);
    const bool wasOffline = engine::Platform::IsForceOffline();
    engine::Platform::SetHeadless(true);
    engine::Platform::SetForceOffline(true);  // no server thread beside the frames
    engine::Resources::SetRoot(bench::Assets());
    const int level = bench::LargestLevel();
    if (level == 0) {
        state.SkipWithError("no level files");
        engine::Platform::SetForceOffline(wasOffline);
        return;
    }
    RegisterGameComponents();
    std::string label = "Level" + std::to_string(level);
    if (fullness > 1) {
        auto map = engine::TiledMap::Load(bench::LevelFile(level));
        if (!map) {
            state.SkipWithError("the largest level cannot be read");
            engine::Platform::SetForceOffline(wasOffline);
            return;
        }
        const int copies = StressFill(*map).Fill(fullness);
        label += ", " + std::to_string(fullness) + " times as full (" + std::to_string(copies) + " copies)";
        const std::string origin = bench::LevelFile(level).string();
        engine::PrefabLoader::AddSource(std::string(LevelLoader::LEVEL_PREFIX),
                                        [stress = std::move(*map), origin](std::string_view, engine::Transform* parent) {
                                            return engine::TiledLevelBuilder::Build(stress, origin, parent,
                                                                                    LevelLoader::BuildOptions());
                                        });
    }
    engine::PrefabLoader::ClearCache();
    engine::Input::Reset();
    AppUtils::Seed(1);
    std::random_device rd;
    const fs::path dataDir = fs::temp_directory_path() / ("bricklands-bench-" + std::to_string(rd()));
    engine::Prefs::Open(dataDir);
    {
        engine::Runtime runtime;
        engine::PhysicsWorld physics;
        runtime.AddSystem(&physics);
        engine::EventSystem events(runtime);
        GameManager::Get().selectedLevel = level;
        runtime.scenes().LoadSceneAsync("GAME");
        auto frame = [&runtime](auto feed) {
            engine::Input::BeginFrame();
            feed();
            runtime.Step();
        };
        auto getReady = [&] {
            for (int i = 0; i < 4 * 60; ++i) frame([] {});
        };
        getReady();
        const engine::Vec2 right = PadCentre("ButtonMoveRight");
        const engine::Vec2 jump = PadCentre("ButtonJump");
        long long frames = 0;
        int attempts = 1;
        float furthest = 0;
        for (auto _ : state) {
            const long long f = frames++;
            frame([&] {
                if (f == 0) engine::Input::TouchDown(0, right);
                if (f % 30 == 0) engine::Input::TouchDown(1, jump);
                if (f % 30 == 12) engine::Input::TouchUp(1, jump);
            });
            GameScene* session = GameManager::Get().game.Get();
            if (const Player* hero = session ? session->player.Get() : nullptr) {
                furthest = std::max(furthest, hero->transform().position().x);
            }
            if (session && (session->state == GameState::GAME_OVER || session->state == GameState::WIN)) {
                state.PauseTiming();
                ++attempts;
                runtime.scenes().LoadSceneAsync("GAME");
                frames = 0;
                getReady();
                state.ResumeTiming();
            }
        }
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["attempts"] = attempts;
        state.counters["furthest_x"] = furthest;
        state.counters["colliders"] = physics.ColliderCount();
        state.counters["contacts"] = physics.ContactCount();
        state.SetLabel(label);
        runtime.RemoveSystem(&physics);
    }
    if (fullness > 1) LevelLoader::RegisterLevelLoader();  // the level files again
    engine::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    engine::Resources::SetRoot({});
    engine::Platform::SetForceOffline(wasOffline);
    engine::Log::SetLevel(previousLevel);
}

void SimulateLargestLevel(benchmark::State& state) { SimulateLargest(state, 1); }
BENCHMARK(SimulateLargestLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The largest level ten times as full; ./benchmark holds it to ten times the frame above.
void SimulateStressLevel(benchmark::State& state) { SimulateLargest(state, 10); }
BENCHMARK(SimulateStressLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}  // namespace
