#pragma once
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/level/LevelHero.hpp"
#include "game/player/JumpTiming.hpp"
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
class BaseBrick;
class ControlButton;

// The hero: reads the on-screen buttons and the arrow keys, moves through its character mover,
// sorts its contacts by tag, carries the power-ups and runs the scripted motions after death and
// at the level's end.
//
// The hero's position is the middle of its box. Its form is shown by the local scale, and every
// change of that scale keeps the bottom of the box where it was, so growing on the ground does
// not sink the hero into it.
class Player : public BaseSprite, public LevelHero {
public:
    // Screen x (pixels) at or left of which the hero cannot walk further left.
    static constexpr float SCREEN_EDGE_LEFT = 10;
    // While the camera holds on a live boss's arena, the hero cannot walk further right at or
    // beyond this many pixels from the screen's right edge.
    static constexpr float SCREEN_EDGE_RIGHT_MARGIN = 10;
    // Invulnerability after growing or shrinking (s).
    static constexpr float TIME_NOT_DIE_AFTER_CHANGE = 0.6f;
    // Invulnerability when play resumes after a revive (s): the checkpoint may be next to an enemy.
    static constexpr float TIME_NOT_DIE_AFTER_REVIVE = 2;
    // Star power (s) after the last star item.
    static constexpr float TIME_STAR = 20;
    // Time between two swim strokes while jump is held (s).
    static constexpr float TIME_SWIM_STROKE = 0.2f;

    // Tuning, authored on the hero's object.
    float maxVelocityX = 5;
    float velocityY = 8;
    float dRatioXToJump = 0.1f;
    int maxFrameUpSpeedJump = 30;

    bool inSea = false;
    engine::Weak<ControlButton> btnMoveRight, btnMoveLeft, btnJump, btnFire;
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
    // The object the hero was a child of at waking (the level); a Weak needs an object.
    engine::Weak<engine::GameObject> parent;
    // Resource paths of the templates copied when firing and while swimming.
    std::string bullet = "Prefabs/LevelObjects/Bullet";
    std::string swimBubble = "Prefabs/LevelObjects/SwimBubble";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // What the level's bricks and fixtures see of the hero.
    const engine::LifeToken& Life() const override { return BaseSprite::Life(); }
    engine::GameObject* HeroObject() const override { return gameObject(); }
    bool IsBig() const override { return isBig; }
    engine::CharacterController2D* Mover() const override { return character.Get(); }
    bool IsInLadder() const override { return inLadder; }
    bool IsInPipe() const override { return state == PlayerState::PAUSE; }
    void EnterPipe() override { ChangeState(PlayerState::PAUSE, false); }
    void LeavePipe() override { ChangeState(PlayerState::IDLE, false); }

    void Reset();
    void ChangeState(PlayerState newState, bool forceChange = false);
    void Win();
    // The hero's position in screen pixels through the main camera; the middle of the screen
    // when there is no camera, so that no screen-edge rule fires.
    engine::Vec3 GetScreenPos() const;
    void PlayerJumpAfterCollisionEnemy();
    void StopJump();
    bool IsFall() const;

    CollisionDirect GetCollisionDirect(BaseSprite& other);
    // The direction test on two boxes: the hero's (`mine`) with its vertical speed and ground
    // flag, and the other's.
    static CollisionDirect CollisionDirectOf(const engine::Bounds& mine, const engine::Bounds& other,
                                             float velocityYNow, bool onGround);
    void EatSkill(BrickSkill::SkillType skillType, bool runEffect, bool forceChange);
    void EatCoin() override;
    void HitByEnemy() override;
    void PlayerDie();
    void FireClick();
    // The invulnerability blink for `timeNotDie` seconds, cancelling one under way.
    void RestartEffectNotDie(float timeNotDie);

    void InLadder(bool inLadderValue, engine::GameObject* ladder, bool changeParent) override;
    void PlayerJumpInTrampoline(float velocityYValue) override;

    // Timed routines.
    engine::Routine EffectNotDie(float timeNotDie);
    engine::Routine EffectToBig();
    engine::Routine EffectToSmall();
    engine::Routine RemoveStar();
    engine::Routine DelayToDie();

private:
    // Per-frame steps by session state.
    void UpdatePlay(LevelSession& session);
    void UpdateWin(LevelSession& session);
    void UpdateDeathFall(const LevelSession& session);
    float HorizontalSpeed(const LevelSession& session, bool onGround);
    // Holds the hero at a screen edge it walks into: stands it when on the ground, and tells
    // whether it is there.
    bool HeldAtEdge(bool atEdge, bool onGround);
    void LandVerticalSpeed(LevelSession& session, float vx, bool onGround);
    void SeaVerticalSpeed(const LevelSession& session, bool onGround);
    // Gravity, the lowest speed and a move: the drop of the get-ready sequence and the scripted
    // runs of the win.
    void Fall(const LevelSession& session);
    void Move();
    bool OnGround() const;
    void EnterCastle(LevelSession& session);

    // Input: the on-screen buttons and the keys bound to the same actions.
    bool JumpPressed();
    bool JumpReleased();
    bool JumpHeld() const;

    void Face(int newDirect);
    // Shows facing and form through the local scale, keeping the bottom of the box in place.
    void ApplyScale();
    void StartScaleEffect(engine::Routine effect);
    engine::Transform* ParentTransform() const;
    void EnterSea();
    void LeaveSea();

    engine::Routine SwimStroke();
    engine::Routine SwimBubbles();
    void SpawnBubble();

    engine::Weak<engine::Animator> animator;
    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    engine::RoutineId notDieRoutine = 0;
    engine::RoutineId scaleRoutine = 0;
    engine::RoutineId starRoutine = 0;
    engine::RoutineId strokeRoutine = 0;
    engine::RoutineId bubbleRoutine = 0;
    engine::Tween blinkTween;
    bool warnedNoCastle = false;
    // A trampoline's launch is moved at its full speed on its own frame.
    bool launched = false;
    // Ledge grace and the jump buffer (HeroFeel).
    JumpTiming jumpTiming;
    // The hidden brick last struck through its sensor, and the frame: shown around the hero's
    // head, its box touches the hero at once, which is not a second strike.
    engine::Weak<BaseBrick> shownBrick;
    long long shownFrame = -1;
};
