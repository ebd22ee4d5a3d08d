#pragma once
#include "engine/core/Weak.hpp"
#include "game/level/ESound.hpp"
#include "game/level/GameState.hpp"
#include "game/level/LevelHero.hpp"
#include "game/level/MileStoneValue.hpp"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// The attempt's counters as a checkpoint records them.
struct LevelTally {
    float timeLeft = 0;  // seconds on the level's clock
    int score = 0;
    int coin = 0;
    int numKilledEnemy = 0;
    int numKilledStarEnemy = 0;
    int numCollectedCoin = 0;
    int numBreakedBrick = 0;
};

// What a level object, an enemy or the hero sees of the level it is part of: whether the level is
// in play, the world's gravity, the sinks its score, coins, kills and bricks go to, the hero, the
// boss arena and the checkpoint snapshot. The GAME scene's controller is one; a test can give its
// objects a small one of its own.
//
// A level object reaches its session through its parents (LevelSession::Of, or a SessionLink kept
// by the object): the session's component sits on an ancestor of every object of its level, and
// runtime copies (bullets, coins, pieces, bubbles) are made inside the level.
class LevelSession {
public:
    virtual ~LevelSession() = default;

    // The session of the level `object` belongs to (the first among the object and its parents),
    // or nullptr for an object outside any level.
    static LevelSession* Of(const engine::GameObject& object);
    static LevelSession* Of(const engine::Component& component);

    // The alive token of the component that is the session, so that engine::Weak can hold one.
    virtual const engine::LifeToken& Life() const = 0;

    // Play state. Level objects move, collide and count only in PLAY.
    virtual GameState State() const = 0;
    bool InPlay() const { return State() == GameState::PLAY; }
    // A GAME_PAUSE event with `pause` set that finds the level in play, and one without that finds
    // it paused: the session pushes the event before it changes state.
    bool IsPausing(bool pause) const { return pause && State() == GameState::PLAY; }
    bool IsResuming(bool pause) const { return !pause && State() == GameState::PAUSE; }

    // The world's pull (units/s², negative is down), in water, and the lowest vertical speed
    // (units/s) anything falls at.
    virtual float Gravity() const = 0;
    virtual float GravitySea() const = 0;
    virtual float MinVelocityY() const = 0;

    // Sinks of the attempt's counters.
    virtual void UpdateScore(int dScore) = 0;
    virtual void UpdateCoin(int dCoin) = 0;
    virtual void CollectedOneCoin() = 0;
    // One enemy killed; an enemy that ignores the star count does not count towards the stars.
    virtual void KillOneEnemy(bool ignoreStar) = 0;
    virtual void BreakOneBrick() = 0;
    virtual void FireOneBullet() = 0;
    // The counters and the time left now, for a checkpoint's snapshot.
    virtual LevelTally Tally() const = 0;
    // The show-hidden-block booster is in use for this attempt.
    virtual bool UseBuyHiddenBlock() const = 0;

    // The hero of the level (in any state), or nullptr; the level's castle object, or nullptr.
    virtual LevelHero* Hero() const = 0;
    virtual engine::GameObject* Castle() const = 0;

    // Bosses and the arena: a boss's hit points changed, a boss died, and whether the camera holds
    // on the arena of a live boss (the hero cannot walk out of the view then).
    virtual void UpdateBossBlood(int totalBlood, int currentBlood) = 0;
    virtual void KillBoss(int bossId) = 0;
    virtual bool HoldsHeroInView() const = 0;

    // The attempt's turns: the hero reached the flag with its height bonus, the hero is in the
    // castle, the hero died, the hero passed a checkpoint.
    virtual void PlayerInFlag(int flagScore) = 0;
    virtual void ShowDialogWin() = 0;
    virtual void GameOver(bool isTimeout) = 0;
    virtual void PlayerPassMileStone(const MileStoneValue& value) = 0;

    // Sounds and the music track of the level.
    virtual void PlaySound(ESound sound) = 0;
    virtual void PlayMusic(ESound music) = 0;
    virtual bool IsPlayingMusic(ESound music) const = 0;
};

// A level object's way to its session: looked up among the owner's parents on first use and kept
// while the session lives. An object outside a level finds none and asks again next time.
class SessionLink {
public:
    LevelSession* Get(const engine::Component& owner) const;
    // The owner's level is in play.
    bool InPlay(const engine::Component& owner) const {
        const LevelSession* session = Get(owner);
        return session && session->InPlay();
    }

private:
    mutable engine::Weak<LevelSession> session_;
};
