#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/world/BaseSprite.hpp"

namespace engine {
class Animator;
class CharacterController2D;
}  // namespace engine
class BaseBrick;
class EnemyChangeDirect;

// The base of every enemy kind and boss: activation when it comes into view, walking under
// gravity, the contact rules with the hero, bricks, other enemies and turn markers, the ways of
// dying and the hand-off of a kill to the session.
class Enemy : public BaseSprite {
public:
    bool ignoreStar = false;
    engine::Vec2 walkVelocity{2, 0};
    std::vector<engine::Weak<Enemy>> followEnemyList;
    bool running = false;
    engine::Weak<engine::Animator> animator;
    bool died = false;
    engine::Weak<engine::CharacterController2D> character;
    engine::Vec2 normalScale{1, 1};
    engine::Vec3 currentVelocity;
    int direct = -1;
    bool runEffectDie = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool RunAble() const { return !died && !running; }
    virtual void Run();
    virtual void Pause();
    virtual void Walk();
    virtual void PlayerJumpOnTop(Player& player);
    virtual void EnemyDieByOutScreen();
    virtual void EnemyHitBullet(int directDie);
    virtual bool EnemyDie(int directDie);
    // changeDirect: the marker that asks, or nullptr for an unconditional turn.
    virtual void ChangeDirect(EnemyChangeDirect* changeDirect);
    virtual void CollisionBrick(BaseBrick& brick);
    virtual void Move();
    virtual void PlayerCollision(Player& player);

    void KillOneEnemy();
    engine::Vec3 GetScreenPos() const;
};
