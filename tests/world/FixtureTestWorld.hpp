#pragma once
// A small level in code for the fixture tests: a session in PLAY, a camera at the origin, a
// physics world for real contacts, a hero box, and the shipped level object templates.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/Player.hpp"
#include "game/ui/BaseScene.hpp"
#include "game/ui/GameScene.hpp"
#include "support/GameFixture.hpp"

class FixtureTestWorld : public GameFixture {
protected:
    static constexpr int HERO_ORDER = 10;

    FixtureTestWorld() {
        runtime->AddSystem(&physics);
        BaseScene::Run().initAll = true;  // no start-up chain: only the level objects are under test
        MakeSession();
    }
    ~FixtureTestWorld() override { runtime->RemoveSystem(&physics); }

    // Everything removed and a new session in PLAY, for the next case of a table.
    void Fresh() {
        runtime->DestroySceneObjects();
        engine::Input::Reset();
        MakeSession();
    }

    // The hero: a 0.8 x 1 box tagged "Player" with its mover, at `at`. It is held: its own
    // steps are off, so it stays where the test puts it; contacts and its operations still work.
    Player* MakeHero(engine::Vec3 at) {
        engine::GameObject* o = runtime->CreateObject("Player", game->gameObject());
        o->tag = "Player";
        o->transform().localPosition = at;
        o->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 1};
        o->AddComponent<engine::SpriteRenderer>()->sortingOrder = HERO_ORDER;
        auto* mover = o->AddComponent<engine::CharacterController2D>();
        Player* hero = o->AddComponent<Player>();
        hero->character = mover;
        hero->SetEnabled(false);
        game->player = hero;
        return hero;
    }
    // An enemy box tagged "Enemy", 0.9 units square.
    template <typename Kind = Enemy>
    Kind* MakeEnemy(engine::Vec3 at) {
        engine::GameObject* o = runtime->CreateObject("Enemy", game->gameObject());
        o->tag = "Enemy";
        o->transform().localPosition = at;
        o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
        o->AddComponent<engine::Rigidbody2D>();
        return o->AddComponent<Kind>();
    }
    // A copy of the shipped template of a level object kind, at `at`.
    engine::GameObject* Place(const std::string& kind, engine::Vec3 at, const std::string& name = "") {
        engine::GameObject* o =
            engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind, &game->transform());
        if (!o) throw std::runtime_error("no template " + kind);
        o->transform().localPosition = at;
        if (!name.empty()) o->name = name;
        return o;
    }
    // A marker object (waypoint, height mark) at `at`.
    engine::GameObject* Marker(const std::string& name, engine::Vec3 at) {
        engine::GameObject* o = runtime->CreateObject(name, game->gameObject());
        o->transform().localPosition = at;
        return o;
    }
    void Step() {
        engine::Input::BeginFrame();
        runtime->Step();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Frames of 1/60 s in `seconds`.
    static int FramesIn(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

private:
    void MakeSession() {
        engine::GameObject* scene = runtime->CreateObject("GameScene");
        game = scene->AddComponent<GameScene>();
        game->SetEnabled(false);  // it only holds the session state here; the tests drive it
        game->state = GameState::PLAY;
        engine::GameObject* eye = runtime->CreateObject("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
    }

protected:

    engine::PhysicsWorld physics;

    GameScene* game = nullptr;
    engine::Camera* camera = nullptr;
};
