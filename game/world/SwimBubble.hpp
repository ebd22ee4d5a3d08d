#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

namespace engine {
class SpriteRenderer;
}

// A bubble the swimming hero gives off: rises faster and faster while it fades, then goes.
class SwimBubble : public BaseBehaviour {
public:
    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    engine::Vec2 velocity;
    float gravityUp = 5;
    bool running = false;

    void Awake() override;
    void Update() override;
    // Starts the bubble: it fades to 0.3 over 1 to 2 s and is then removed.
    void Run();

private:
    SessionLink session_;
};
