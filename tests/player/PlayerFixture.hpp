#pragma once
// A small yard for the hero: the shipped hero and bullet templates in a fixture level (flat
// ground, a wall, a low ceiling, a pit, a puddle of deadly water and a swimming zone), a camera,
// the session held in PLAY and the four on-screen buttons. The hero plays without ledge grace
// and jump buffer, by the plain rules of its movement, unless a test switches them on.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/level/TiledLevelBuilder.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "game/data/GameManager.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/player/Player.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/GameScene.hpp"
#include "game/world/BaseBrick.hpp"
#include "game/world/LevelLoader.hpp"
#include "support/GameFixture.hpp"

namespace player_test {

// Yard landmarks (world units; one tile is one unit).
inline constexpr float GROUND_TOP = 2;      // the ground's surface everywhere but the pit
inline constexpr float START_X = 4;         // where the map puts the hero
inline constexpr float CEILING_X = 9.5f;    // under the ceiling tiles x 8..11
inline constexpr float CEILING_BOTTOM = 5;  // their underside
inline constexpr float WALL_LEFT = 24;      // a wall from the ground up to y 8
inline constexpr float PUDDLE_X = 30.5f;    // deadly water tiles x 30..31 on the ground
inline constexpr float PIT_X = 41.5f;       // no ground for x 40..43
inline constexpr float SEA_X = 56;          // a swimming zone x 50..63, y 2..10
inline constexpr float SEA_TOP = 10;
inline constexpr float FRAME = 1.0f / 60;

// A brick that counts the head hits it is told about.
struct CountingBrick : BaseBrick {
    int headHits = 0;
    void HandlerPlayerHeadCollision(LevelHero&) override { ++headHits; }
};

// An enemy that writes down what the hero and the bullets tell it.
struct RecordingEnemy : Enemy {
    int playerCollisions = 0;
    int hitDirect = 0;
    void PlayerCollision(Player&) override { ++playerCollisions; }
    void EnemyHitBullet(int directDie) override { hitDirect = directDie; }
};

class PlayerFixture : public GameFixture {
protected:
    PlayerFixture() {
        physics = std::make_unique<engine::PhysicsWorld>();
        runtime->AddSystem(physics.get());
        // The session is switched off so that only its state, gravity and counters take part; the
        // yard is built under it, as a level is.
        game = runtime->CreateObject("GameScene")->AddComponent<GameScene>();
        game->SetEnabled(false);
        game->state = GameState::PLAY;
        HeroFeel::SetForRun(HeroFeel::Off());

        engine::GameObject* cam = runtime->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
        // Shows x 0..20 and y 0..11.25.
        cam->transform().localPosition = {10, engine::Camera::DEFAULT_ORTHOGRAPHIC_SIZE, -10};

        right = MakeButton("ButtonMoveRight");
        left = MakeButton("ButtonMoveLeft");
        jump = MakeButton("ButtonJump");
        fire = MakeButton("ButtonFire");

        const auto map =
            std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/levels/player/PlayerYard.tmj";
        level =
            engine::TiledLevelBuilder::BuildFromFile(map, &game->transform(), LevelLoader::BuildOptions());
        engine::GameObject* hero = runtime->Find("Player");
        player = hero ? hero->GetComponent<Player>() : nullptr;
        heroParent = hero ? hero->transform().parent() : nullptr;
    }
    ~PlayerFixture() override {
        runtime.reset();  // the colliders leave the world before it goes
        physics.reset();
    }

    // One frame; `input` feeds the keys of this frame.
    void Frame(const std::function<void()>& input = {}) {
        engine::Input::BeginFrame();
        if (input) input();
        runtime->Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Press(engine::Key key) {
        Frame([key] { engine::Input::PressKey(key); });
    }
    void Release(engine::Key key) {
        Frame([key] { engine::Input::ReleaseKey(key); });
    }
    // Puts the hero's middle at (x, y) and lets it settle for `frames` frames.
    void PlaceHero(float x, float y, int frames = 3) {
        player->transform().SetPosition({x, y, 0});
        Frames(frames);
    }
    engine::Vec3 HeroPos() const { return player->transform().position(); }
    float HeroBottom() const { return player->GetCollider2D()->bounds().Min().y; }

    // A box on the solid layer at (x, y), or a trigger when `trigger`.
    engine::GameObject* MakeBox(const std::string& name, const std::string& tag, engine::Vec2 at,
                                engine::Vec2 size, bool trigger) {
        engine::GameObject* o = runtime->CreateObject(name, game->gameObject());
        o->tag = tag;
        o->layer = 9;
        o->transform().localPosition = {at.x, at.y, 0};
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    GameScene* game = nullptr;
    engine::Camera* camera = nullptr;
    BaseButton *right = nullptr, *left = nullptr, *jump = nullptr, *fire = nullptr;
    engine::GameObject* level = nullptr;
    Player* player = nullptr;
    engine::Transform* heroParent = nullptr;  // the level's object layer

private:
    BaseButton* MakeButton(const char* name) {
        engine::GameObject* o = runtime->CreateObject(name, game->gameObject());
        o->AddComponent<engine::Button>();
        auto* b = o->AddComponent<BaseButton>();
        b->soundButton = ESound::NON;
        return b;
    }
};

}  // namespace player_test
