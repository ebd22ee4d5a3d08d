#pragma once
#include "game/framework/BaseBehaviour.hpp"

// Spikes: they hurt the hero and kill any enemy that touches them, throwing it to the right.
class Thorny : public BaseBehaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
