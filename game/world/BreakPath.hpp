#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

namespace engine {
class SpriteRenderer;
}

// One flying piece of a broken brick: falls under the level's gravity through everything and
// goes 2 s after it starts moving.
class BreakPath : public BaseBehaviour {
public:
    static constexpr double LIFE_SECONDS = 2.0;

    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    engine::Vec3 velocity;  // units per second
    bool running = false;

    void Update() override;
    void RunBreak(float velocityX, float velocityY);

private:
    SessionLink session_;
    engine::Routine RemoveLater();
    bool removalStarted_ = false;
};
