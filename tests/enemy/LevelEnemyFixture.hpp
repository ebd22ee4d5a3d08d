#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/player/Player.hpp"
#include "game/session/GameScene.hpp"
#include "support/GameFixture.hpp"

// A level session in PLAY with nothing in it yet, no camera (screen positions are then world
// positions), and helpers to place the shipped level templates, markers, walls and a hero.
class LevelEnemyFixture : public GameFixture {
protected:
    LevelEnemyFixture() {
        game = runtime->CreateObject("GameScene")->AddComponent<GameScene>();
        game->state = GameState::PLAY;
    }

    // Builds "Prefabs/LevelObjects/<kind>" at `at` and gives its first T (on it or a child).
    template <typename T>
    T& Place(const std::string& kind, engine::Vec3 at) {
        engine::GameObject* object = engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind);
        EXPECT_NE(object, nullptr) << kind;
        object->transform().SetPosition(at);
        T* component = object->GetComponentInChildren<T>();
        EXPECT_NE(component, nullptr) << kind;
        return *component;
    }

    engine::GameObject& Marker(const std::string& name, engine::Vec3 at) {
        engine::GameObject* marker = runtime->CreateObject(name);
        marker->transform().SetPosition(at);
        return *marker;
    }

    std::vector<engine::Weak<engine::GameObject>> Route(const std::vector<engine::Vec3>& points) {
        std::vector<engine::Weak<engine::GameObject>> markers;
        for (size_t k = 0; k < points.size(); ++k) markers.emplace_back(&Marker("Step" + std::to_string(k), points[k]));
        return markers;
    }

    // A solid box on `layer` (9: the level's ground and walls).
    engine::GameObject& Wall(engine::Vec3 at, engine::Vec2 size, int layer = 9, const std::string& tag = "Untagged") {
        engine::GameObject& wall = Marker("Wall", at);
        wall.layer = layer;
        wall.tag = tag;
        wall.AddComponent<engine::BoxCollider2D>()->size = size;
        return wall;
    }

    // The session's hero, standing at `at`.
    Player& Hero(engine::Vec3 at) {
        engine::GameObject* object = runtime->CreateObject("Player");
        object->tag = "Player";
        object->transform().SetPosition(at);
        Player* hero = object->AddComponent<Player>();
        game->player = hero;
        return *hero;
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

    GameScene* game = nullptr;
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
