#pragma once
#include <map>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/world/BaseSprite.hpp"
#include "game/world/LevelEnemy.hpp"

namespace engine {
class SpriteRenderer;
}
class ShowHiddenBlockEvent;

// The base of the bricks: a block that reacts when the hero's head strikes it from below, that may
// start hidden, and that bumps the enemies standing on it.
//
// A brick's tree (assets/prefabs/LevelObjects/Brick*.json): the root tagged "Brick" on layer 9 with
// the solid box, a body (it hops) and the brick; a child "HideSprite" tagged "HideBrick" with a
// trigger box over the brick (the head sensor while hidden); a child "EnemyCollider" whose trigger
// lies along the top. Coin and item bricks draw through a child "NormalBlock" (their
// spriteRenderer, so hiding the brick hides it) and show a child "DisableBlock" drawn over it once
// spent.
class BaseBrick : public BaseSprite {
public:
    static constexpr float BUMP_HEIGHT = 0.15f;  // units
    static constexpr double BUMP_SECONDS = 0.1;  // each way

    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    bool hide = false;
    engine::Weak<BaseSprite> hideSprite;
    engine::Vec3 startPos;
    // The enemies standing on the brick now, kept by its BrickEnemyCollider.
    std::map<LevelEnemy*, engine::Weak<LevelEnemy>> dicEnemyCollision;

    void Start() override;

    // The hero's head struck the brick (or its hidden sensor) from below.
    void PlayerHeadCollision(LevelHero& player);
    virtual void HandlerShowHidden();
    virtual bool IsCollisionAblePlayer(BaseSprite& player);
    virtual void HandlerPlayerHeadCollision(LevelHero& player);
    virtual void HaveEventHandlerShowHindenBlock();
    void EventShowHiddenBlock(ShowHiddenBlockEvent& evt);
    // The bump: a short hop up and back, which also bumps the enemies on the brick.
    void MoveBrick();
    void CheckCollisionEnemy();

    // Called by the sensor on top of the brick.
    void AddEnemyCollision(LevelEnemy& enemy);
    void RemoveEnemyCollision(LevelEnemy& enemy);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;
    // Turns the brick's sprite and solid box on or off together.
    void SetSolidAndVisible(bool on);
    // A template that lacks a part of the brick is reported once, at start.
    void ReportMissing(const void* part, const char* field) const;
    // Visible and solid, head sensor off: the brick never hides again.
    void Reveal();
};
