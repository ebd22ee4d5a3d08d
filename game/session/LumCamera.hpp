#pragma once
#include "engine/core/Behaviour.hpp"

// Sizes the level's camera for the screen's shape when it wakes.
class LumCamera : public engine::Behaviour {
public:
    static constexpr float HEIGHT = 6.4f;

    void Awake() override;
    // Sets the main camera's orthographic size to HEIGHT x 0.5 x its aspect ratio (about 5.69
    // on a 16:9 screen). Without a camera it logs and does nothing.
    static void FixCamera();
};
