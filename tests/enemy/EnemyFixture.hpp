#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameSoundPrefab.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/world/LevelLoader.hpp"
#include "support/FakeLevelSession.hpp"
#include "support/GameFixture.hpp"

// A small level session of the test's own in PLAY with physics, and under it a fixture map of
// tests/fixtures/levels/enemies with the shipped enemy templates. Nothing activates enemies by
// itself (there is no camera area): a test runs those it means to move.
class EnemyFixture : public GameFixture {
protected:
    EnemyFixture() {
        engine::AudioSystem::Reset();
        engine::AudioSystem::Open(engine::AudioBackend::Silent);
        physics = std::make_unique<engine::PhysicsWorld>();
        runtime->AddSystem(physics.get());
        scene = runtime->CreateObject("Session")->AddComponent<FakeLevelSession>();
    }
    ~EnemyFixture() override {
        runtime->RemoveSystem(physics.get());
        runtime.reset();
        physics.reset();
        engine::AudioSystem::Reset();
    }

    void Load(const std::string& map) {
        const auto file =
            std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/levels/enemies" / (map + ".tmj");
        ASSERT_NE(
            engine::TiledLevelBuilder::BuildFromFile(file, &scene->transform(), LevelLoader::BuildOptions()),
            nullptr);
        Frames(1);  // everything starts
    }
    template <typename T = Enemy>
    T& Get(std::string_view name) {
        engine::GameObject* object = runtime->Find(name);
        T* found = object ? object->GetComponent<T>() : nullptr;
        if (!found) throw std::runtime_error("no " + std::string(name));
        return *found;
    }
    bool Exists(std::string_view name) const { return runtime->Find(name) != nullptr; }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    // The shipped hero at `at`, big (so that a hurt shows as shrinking), still, in the air.
    // A shipped level object template, built inside the session's level.
    engine::GameObject* Make(const std::string& kind) {
        return engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind, &scene->transform());
    }
    static bool Heard(const FakeLevelSession& session, ESound sound) {
        return std::find(session.sounds.begin(), session.sounds.end(), sound) != session.sounds.end();
    }
    Player& AddHero(engine::Vec3 at) {
        engine::GameObject* object = Make("Player");
        if (!object || !object->GetComponent<Player>()) throw std::runtime_error("no hero");
        object->transform().localPosition = at;
        Player& hero = *object->GetComponent<Player>();
        hero.isBig = true;
        return hero;
    }
    // Puts the hero at `offset` from the enemy's middle moving vertically at `velocityY` and
    // lets the enemy take the contact, as the hero's trigger hands it over.
    static void Touch(Enemy& enemy, Player& hero, engine::Vec2 offset, float velocityY = 0) {
        hero.transform().SetPosition(enemy.transform().position() + engine::Vec3{offset.x, offset.y, 0});
        hero.velocity = {0, velocityY, 0};
        enemy.PlayerCollision(hero);
    }
    static bool Hurt(const Player& hero) { return !hero.isBig; }
    // What a contact did to a hero that is gone afterwards (left in the level, it would land on
    // the enemy and touch it again).
    struct Contact {
        bool hurt;
        float velocityY;  // after the contact: 6 is the bounce
    };
    Contact TouchOnce(Enemy& enemy, engine::Vec2 offset, float velocityY = 0, bool star = false) {
        Player& hero = AddHero({});
        hero.isStar = star;
        Touch(enemy, hero, offset, velocityY);
        const Contact contact{Hurt(hero), hero.velocity.y};
        runtime->Destroy(hero.gameObject());
        return contact;
    }
    static constexpr float BOUNCE = 6;  // the hero's vertical speed after landing on an enemy
    // The main camera looking at `at`; 11.25 units of the world are on screen from bottom to top.
    engine::Camera& AddCamera(engine::Vec3 at) {
        engine::GameObject* object = runtime->CreateObject("Main Camera");
        object->tag = "MainCamera";
        object->transform().localPosition = at;
        return *object->AddComponent<engine::Camera>();
    }
    // The sound player of the run, built from its shipped template.
    GameSoundPrefab& AddSoundPlayer() {
        engine::GameObject* object = engine::PrefabLoader::Instantiate("Prefabs/GameMusic");
        if (!object || !object->GetComponent<GameSoundPrefab>()) throw std::runtime_error("no sound player");
        Frames(1);
        return *object->GetComponent<GameSoundPrefab>();
    }
    static bool Playing(GameSoundPrefab& player, ESound sound) {
        auto it = player.audioMap.find(sound);
        return it != player.audioMap.end() && it->second && it->second->audio->IsPlaying();
    }
    static std::string State(const Enemy& enemy) {
        return enemy.animator ? enemy.animator->currentState() : std::string("(no animator)");
    }
    static float X(const engine::Component& c) { return c.transform().position().x; }
    static float Y(const engine::Component& c) { return c.transform().position().y; }

    std::unique_ptr<engine::PhysicsWorld> physics;
    FakeLevelSession* scene = nullptr;
};
