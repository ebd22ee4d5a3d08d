#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"

class BaseBrick;

// The trigger area on top of a brick: tells the brick which enemies stand on it, so that a bump
// reaches them. Only contacts that begin or end during play count.
class BrickEnemyCollider : public engine::Behaviour {
public:
    engine::Weak<BaseBrick> baseBrick;

    BrickEnemyCollider() { SkipFrameSteps(); }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    bool InPlay() const;
};
