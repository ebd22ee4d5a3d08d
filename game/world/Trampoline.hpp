#pragma once
#include "game/framework/BaseBehaviour.hpp"

// The spring of a trampoline: a hero that lands in it is launched upward and the trampoline
// (its parent object, which carries the animation) plays "Trampoline".
class Trampoline : public BaseBehaviour {
public:
    float forceVelocityY = 30;  // units per second, upward

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
