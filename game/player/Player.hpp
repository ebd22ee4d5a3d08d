#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/player/PlayerState.hpp"
#include "game/world/BaseSprite.hpp"
#include "game/world/BrickSkill.hpp"

namespace engine {
class Animator;
class CharacterController2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
class BaseButton;
class Bullet;
class SwimBubble;

// The hero: reads the on-screen buttons and the arrow keys, moves through its character mover,
// sorts its contacts by tag, carries the power-ups and runs the scripted motions after death and
// at the level's end.
class Player : public BaseSprite {
public:
    // Tuning, authored on the hero's object.
    float maxVelocityX = 5;
    float velocityY = 8;
    float dRatioXToJump = 0.1f;
    int maxFrameUpSpeedJump = 30;

    bool inSea = false;
    engine::Weak<BaseButton> btnMoveRight, btnMoveLeft, btnJump, btnFire;
    engine::Vec3 velocity;
    bool isTouchJump = false;
    int numFrameUpSpeedJump = 0;
    int direct = 1;
    engine::Vec2 normalScale{1, 1};
    engine::Vec2 currentScale{1, 1};
    PlayerState state = PlayerState::IDLE;
    engine::Weak<engine::CharacterController2D> character;
    bool isBig = false;
    bool isBullet = false;
    bool isStar = false;
    bool isNotDie = false;
    bool inLadder = false;
    engine::Weak<engine::Transform> parent;
    // Authored templates copied when firing and while swimming.
    engine::Weak<engine::GameObject> bullet;
    engine::Weak<engine::GameObject> swimBubble;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    void Reset();
    void ChangeState(PlayerState newState, bool forceChange = false);
    void Win();
    engine::Vec3 GetScreenPos() const;
    void PlayerJumpAfterCollisionEnemy();
    void StopJump();
    bool IsFall() const;

    CollisionDirect GetCollisionDirect(BaseSprite& other);
    void EatSkill(BrickSkill::SkillType skillType, bool runEffect, bool forceChange);
    void EatCoin();
    void HitByEnemy();
    void PlayerDie();
    void FireClick();

    void InLadder(bool inLadderValue, engine::GameObject* ladder, bool changeParent);
    void PlayerJumpInTrampoline(float velocityYValue);
};
