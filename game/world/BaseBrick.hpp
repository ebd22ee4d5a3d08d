#pragma once
#include <map>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/world/BaseSprite.hpp"

namespace engine {
class SpriteRenderer;
}
class Enemy;
class ShowHiddenBlockEvent;

// The base of the bricks: a block that reacts when the hero's head strikes it from below, that may
// start hidden, and that bumps the enemies standing on it.
class BaseBrick : public BaseSprite {
public:
    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    bool hide = false;
    engine::Weak<BaseSprite> hideSprite;
    engine::Vec3 startPos;
    std::map<Enemy*, engine::Weak<Enemy>> dicEnemyCollision;

    void Start() override;

    void PlayerHeadCollision(Player& player);
    virtual void HandlerShowHidden();
    virtual bool IsCollisionAblePlayer(Player& player);
    virtual void HandlerPlayerHeadCollision(Player& player);
    virtual void HaveEventHandlerShowHindenBlock();
    void EventShowHiddenBlock(ShowHiddenBlockEvent& evt);
    void MoveBrick();
    void CheckCollisionEnemy();

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;
};
