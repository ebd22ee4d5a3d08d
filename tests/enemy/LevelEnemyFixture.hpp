#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "game/world/LevelLoader.hpp"
#include "support/GameFixture.hpp"

// A level session in PLAY with physics and nothing in it yet, no camera (screen positions are
// then world positions), and helpers to place the shipped level templates, markers, walls and a
// hero.
class LevelEnemyFixture : public GameFixture {
public:
    LevelEnemyFixture() {
        runtime->AddSystem(&physics);
        game = runtime->CreateObject("GameScene")->AddComponent<GameScene>();
        game->SetEnabled(false);  // it holds the session's state and counters; the tests drive it
        game->state = GameState::PLAY;
    }
    ~LevelEnemyFixture() override { runtime->RemoveSystem(&physics); }

    // Builds "Prefabs/LevelObjects/<kind>" at `at` and gives its first T (on it or a child).
    template <typename T>
    T& Place(const std::string& kind, engine::Vec3 at) {
        engine::GameObject* object =
            engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind, &game->transform());
        EXPECT_NE(object, nullptr) << kind;
        object->transform().SetPosition(at);
        T* component = object->GetComponentInChildren<T>();
        EXPECT_NE(component, nullptr) << kind;
        return *component;
    }

    engine::GameObject& Marker(const std::string& name, engine::Vec3 at) {
        engine::GameObject* marker = runtime->CreateObject(name, game->gameObject());
        marker->transform().SetPosition(at);
        return *marker;
    }

    std::vector<engine::Weak<engine::GameObject>> Route(const std::vector<engine::Vec3>& points) {
        std::vector<engine::Weak<engine::GameObject>> markers;
        for (size_t k = 0; k < points.size(); ++k)
            markers.emplace_back(&Marker("Step" + std::to_string(k), points[k]));
        return markers;
    }

    // A solid box on `layer` (9: the level's ground and walls).
    engine::GameObject& Wall(engine::Vec3 at, engine::Vec2 size, int layer = 9,
                             const std::string& tag = "Untagged") {
        engine::GameObject& wall = Marker("Wall", at);
        wall.layer = layer;
        wall.tag = tag;
        wall.AddComponent<engine::BoxCollider2D>()->size = size;
        return wall;
    }

    // The session's hero, big (so that a hurt shows as shrinking), standing on a long floor at `at`.
    Player& Hero(engine::Vec3 at) {
        Player& hero = Place<Player>("Player", at);
        hero.isBig = true;
        Wall({at.x, at.y - 1, 0}, {400, 1});
        game->player = &hero;
        return hero;
    }
    // A big hero let go at `at`, over nothing, to fall onto what lies below.
    Player& DroppedHero(engine::Vec3 at) {
        Player& hero = Place<Player>("Player", at);
        hero.isBig = true;
        game->player = &hero;
        return hero;
    }
    static bool IsHurt(const Player& hero) { return !hero.isBig; }
    // Steps until the hero bounces up, at most `seconds`; whether it did.
    bool Bounced(const Player& hero, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            if (hero.velocity.y > 0) return true;
        }
        return false;
    }

    // Builds tests/fixtures/levels/bosses/<name>.tmj as the game builds its levels.
    engine::GameObject& BuildLevel(const std::string& name) {
        const auto file =
            std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/levels/bosses" / (name + ".tmj");
        engine::GameObject* level =
            engine::TiledLevelBuilder::BuildFromFile(file, &game->transform(), LevelLoader::BuildOptions());
        EXPECT_NE(level, nullptr) << file;
        return *level;
    }
    // The world positions of the point markers the level builder made for polyline `id`.
    static std::vector<engine::Vec3> PathPoints(engine::GameObject& level, const std::string& layer, int id) {
        std::vector<engine::Vec3> points;
        engine::Transform* path = level.transform().Find(layer + "/Path" + std::to_string(id));
        for (int k = 0; path && k < path->childCount(); ++k) points.push_back(path->GetChild(k)->position());
        return points;
    }
    static std::vector<engine::Vec3> Positions(const std::vector<engine::Weak<engine::GameObject>>& markers) {
        std::vector<engine::Vec3> points;
        for (const auto& marker : markers)
            points.push_back(marker ? marker->transform().position() : engine::Vec3{-1, -1, -1});
        return points;
    }

    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    // The session's pause and resume as level objects see them: the event, then the state.
    void PauseGame() {
        GamePauseEvent pause(true);
        EventManager::PushEvent(pause);
        game->state = GameState::PAUSE;
    }
    void ResumeGame() {
        GamePauseEvent resume(false);
        EventManager::PushEvent(resume);
        game->state = GameState::PLAY;
    }

    template <typename T>
    int Count() const {
        return static_cast<int>(runtime->FindObjectsOfType<T>().size());
    }

    engine::PhysicsWorld physics;
    GameScene* game = nullptr;
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
