#pragma once
#include "engine/core/Behaviour.hpp"

class Player;
namespace engine {
class Animator;
}

// Shows the hero's pictures drawn for the height it is shown at: once the hero stands more than
// halfway grown (its form's scale, not yet the flag), the animator plays each state's "Big"
// variant, drawn for the hero stretched 1.5 times upward. Only the pictures change: the states,
// their timing, the scale and the collider stay the hero's own.
class HeroLook : public engine::Behaviour {
public:
    static constexpr float BIG_FROM_RATIO = 1.25f;  // height over the small form's height

    void LateUpdate() override;

private:
    Player* player_ = nullptr;
    engine::Animator* animator_ = nullptr;
};
