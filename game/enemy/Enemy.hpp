#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/player/EnemyContact.hpp"
#include "game/world/BaseSprite.hpp"
#include "game/world/LevelEnemy.hpp"

namespace engine {
class Animator;
class CharacterController2D;
}  // namespace engine
class BaseBrick;
class EnemyChangeDirect;
class GamePauseEvent;

// The base of every enemy kind and boss: activation when it comes into view, walking under
// gravity, the contact rules with the hero, bricks, other enemies and turn markers, the ways of
// dying and the hand-off of a kill to the session. A kind overrides the virtual operations; a
// kind with its own Update or OnTriggerEnter2D replaces the base one entirely.
class Enemy : public BaseSprite, public LevelEnemy, public EnemyContact {
public:
    // Every kill scores this much.
    static constexpr int KILL_SCORE = 100;
    // The throw of the flip-and-fall death, units/s: sideways (times the direction), upwards.
    static constexpr float DIE_THROW_X = 5;
    static constexpr float DIE_THROW_Y = 10;
    // A bumped brick kills an enemy whose middle lies over its width widened by this factor.
    static constexpr float BRICK_REACH = 1.1f;
    // A squashed enemy stays this long, half faded, before it goes (seconds).
    static constexpr double SQUASH_STAY = 1;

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
    const engine::LifeToken& Life() const override { return BaseSprite::Life(); }
    bool IsAlive() const override { return BaseSprite::IsAlive(); }

    bool RunAble() const { return !died && !running; }
    virtual void Run();
    virtual void Pause();
    virtual void Walk();
    virtual void PlayerJumpOnTop(Player& player);
    virtual void EnemyDieByOutScreen();
    void EnemyHitBullet(int directDie) override;
    bool EnemyDie(int directDie) override;
    // changeDirect: the marker that asks, or nullptr for an unconditional turn.
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;
    void CollisionBrick(BaseBrick& brick) override;
    virtual void Move();
    void PlayerCollision(Player& player) override;

    // Counts the kill with the session; also wakes the enemy, whose death plays out in its step.
    void KillOneEnemy();
    // Half fades the enemy, then removes it after SQUASH_STAY.
    engine::Routine AnimDieComplete();
    // Screen pixels of the main camera, origin bottom-left; without a camera, the world position.
    engine::Vec3 GetScreenPos() const;

    // The enemy's level is in PLAY: only then do enemies move and react.
    bool InPlay() const { return SessionInPlay(); }
    // GAME_PAUSE arrives before the session changes state: a pause while playing, a resume while
    // paused; every other combination is neither.
    bool IsPausing(const GamePauseEvent& evt) const;
    bool IsResuming(const GamePauseEvent& evt) const;

protected:
    // From its Start until it runs or dies: what sleeps with the enemy. A kind that sleeps more
    // (a float, its bubbles) adds to it; Run and KillOneEnemy wake it all (RestBody(false)
    // wakes a dormant body).
    virtual void FallAsleep();
    // Whether the kind's Update acts before the enemy is woken (runs) or dies. The base step
    // does not, so until then the enemy sleeps (out of the frame's passes); a kind that watches
    // the hero from afar says true.
    virtual bool ActsBeforeWoken() const { return false; }
    // Whether nothing moves the kind while it sleeps (its motion is its Update's): its body then
    // rests, out of the physics step's work, until it runs or dies. A kind moved by a tween or a
    // routine before it is woken says false.
    virtual bool StandsStillAsleep() const { return false; }
    // Walk with the kind's walking state: the state plays and the walking velocity is set.
    void WalkWith(std::string_view walkState);
    // The base motion under the given gravity (units/s²), held at the session's minVelocityY.
    void MoveUnder(float gravity);
    // Moves through the mover, stopping at solids; without a mover, straight.
    void MoveBy(engine::Vec3 displacement);
    // The hero came down on the enemy: the star kills it, else the kind's stomp; the hero
    // bounces either way.
    void LandedOnBy(Player& player);
    // The squash death of the kinds that die from a stomp: plays dieState, counts the kill and
    // leaves the enemy where it is until AnimDieComplete removes it.
    void SquashDie(std::string_view dieState);
    // One frame of the flip-and-fall death: rises, falls through everything, goes off screen.
    void StepDieEffect();
    // The base reaction to another live enemy entering the trigger area: turn.
    void ReactToEnemy(engine::Collider2D& other);
    // Faces `direct`: local scale (direct * normalScale.x, normalScale.y).
    void ApplyFacing();
    // Switches the box collider and the mover off, those the kind has.
    void SwitchOffBody();
    // Tells the physics world whether the box collider's body stands still (see StandsStillAsleep).
    void RestBody(bool resting);
    // Plays an animation state when the kind has an animator.
    void PlayState(std::string_view state);
    // Removes the enemy's object at the end of the frame.
    void Remove();
};
