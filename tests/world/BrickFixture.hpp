#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/data/GameManager.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "game/world/BaseBrick.hpp"
#include "support/GameFixture.hpp"

// An enemy that writes down the bricks that bumped it; `onBump` lets a test act inside the call.
struct BumpedEnemy : Enemy {
    int bumps = 0;
    bool brickAliveAtFirstBump = false;
    std::function<void(BumpedEnemy&)> onBump;
    void CollisionBrick(BaseBrick& brick) override {
        if (++bumps == 1) brickAliveAtFirstBump = brick.IsAlive();
        if (onBump) onBump(*this);
    }
};

// A level session in play with a hero far below everything, a physics world and the shipped
// brick templates. The session and the hero are switched off: the tests drive them by hand.
class BrickFixture : public GameFixture {
protected:
    BrickFixture() {
        physics = std::make_unique<engine::PhysicsWorld>();
        runtime->AddSystem(physics.get());
        BaseScene::Run().initAll = true;  // no start-up chain (nor its server connection): only the bricks are under test
        game = engine::GameObject::Create("GameScene")->AddComponent<GameScene>();
        game->SetEnabled(false);
        game->state = GameState::PLAY;
        engine::GameObject* heroObject = runtime->CreateObject("Player", game->gameObject());
        heroObject->tag = "Player";
        heroObject->transform().localPosition = {0, -50, 0};
        heroObject->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
        hero = heroObject->AddComponent<Player>();
        hero->SetEnabled(false);
        game->player = hero;
    }
    ~BrickFixture() override { runtime.reset(); }

    // A copy of the template "Prefabs/LevelObjects/<kind>" at `at`, not yet started.
    template <typename T>
    T* Place(const std::string& kind, engine::Vec3 at) {
        engine::GameObject* o =
            engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind, &game->transform());
        if (!o) return nullptr;
        o->transform().localPosition = at;
        return o->GetComponent<T>();
    }

    // An enemy standing on the brick's top.
    BumpedEnemy* EnemyOn(const BaseBrick& brick) {
        engine::GameObject* o = runtime->CreateObject("Enemy", game->gameObject());
        o->tag = "Enemy";
        o->transform().localPosition = brick.transform().position() + engine::Vec3{0, 1, 0};
        o->AddComponent<engine::BoxCollider2D>();
        o->AddComponent<engine::Rigidbody2D>();
        auto* enemy = o->AddComponent<BumpedEnemy>();
        enemy->SetEnabled(false);
        return enemy;
    }

    static bool Shown(BaseBrick& brick) {
        return brick.spriteRenderer->enabled() && brick.GetCollider2D()->enabled() &&
               !brick.hideSprite->gameObject()->activeSelf();
    }
    static bool Hidden(BaseBrick& brick) {
        return !brick.spriteRenderer->enabled() && !brick.GetCollider2D()->enabled() &&
               brick.hideSprite->gameObject()->activeSelf();
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    GameScene* game = nullptr;
    Player* hero = nullptr;
};
