#pragma once
#include "engine/core/Routine.hpp"
#include "game/framework/BaseScene.hpp"

// Shows the logo, then moves on to the home screen after 3 s.
class SplashScene : public BaseScene {
public:
    static constexpr double SPLASH_SECONDS = 3.0;
    void Start() override;

private:
    engine::Routine GoHome();
};
