#pragma once
#include "engine/core/Weak.hpp"

namespace engine {
class CharacterController2D;
class GameObject;
}  // namespace engine

// What the level's bricks, items and fixtures ask of the hero (the Player is one).
class LevelHero {
public:
    virtual ~LevelHero() = default;

    // The alive token of the hero's component, so that engine::Weak can hold one.
    virtual const engine::LifeToken& Life() const = 0;
    // The hero's object; its position is the middle of the hero's box.
    virtual engine::GameObject* HeroObject() const = 0;
    virtual bool IsBig() const = 0;
    // The hero's character mover, or nullptr.
    virtual engine::CharacterController2D* Mover() const = 0;

    // Contacts: a coin from a brick, a hurt from a hazard, a trampoline's launch (units/s up).
    virtual void EatCoin() = 0;
    virtual void HitByEnemy() = 0;
    virtual void PlayerJumpInTrampoline(float velocityYValue) = 0;

    // Riding a moving platform: on (`inLadderValue`) or off `ladder`, taking it as parent when
    // `changeParent`; IsInLadder tells whether it rides one.
    virtual void InLadder(bool inLadderValue, engine::GameObject* ladder, bool changeParent) = 0;
    virtual bool IsInLadder() const = 0;

    // Inside a pipe the hero is held still (PlayerState::PAUSE) until the pipe lets it out.
    virtual bool IsInPipe() const = 0;
    virtual void EnterPipe() = 0;
    virtual void LeavePipe() = 0;
};
