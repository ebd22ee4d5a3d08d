#pragma once
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "game/player/PlayerState.hpp"

class Player;
namespace engine {
class SpriteRenderer;
}

// Makes the hero's jump read on screen: its picture stretches upward at take-off and squashes
// when it lands hard, easing back to its own shape, and dust puffs at its feet. Only the picture
// changes (the sprite's drawScale): the hero's box, scale and motion stay its own, so how the
// game plays is untouched.
class HeroSquash : public engine::Behaviour {
public:
    static constexpr int EASE_FRAMES = 10;  // back to its own shape
    static constexpr float STRETCH_X = 0.8f, STRETCH_Y = 1.25f;  // at take-off
    static constexpr float SQUASH_X = 1.3f, SQUASH_Y = 0.7f;     // landing at the greatest fall speed
    // The fall speed (units/s) from which a landing squashes and raises dust, and the greatest.
    static constexpr float HARD_LANDING = 6, FASTEST_FALL = 15;

    std::string dust = "Prefabs/Effects/DustPuff";

    void LateUpdate() override;

private:
    void Kick(engine::Vec2 shape);
    void Puff();

    Player* player_ = nullptr;
    engine::SpriteRenderer* sprite_ = nullptr;
    engine::Vec2 kick_{1, 1};
    int age_ = EASE_FRAMES;
    PlayerState lastState_ = PlayerState::IDLE;
    bool wasOnGround_ = true;
    float lastVelocityY_ = 0;
};
