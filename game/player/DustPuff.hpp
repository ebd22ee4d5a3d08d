#pragma once
#include "engine/core/Behaviour.hpp"

// A puff of dust at the hero's feet: plays its animation once, then goes.
class DustPuff : public engine::Behaviour {
public:
    void Update() override;
};
