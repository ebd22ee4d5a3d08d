#pragma once
#include "engine/core/Routine.hpp"
#include "game/level/ESound.hpp"
#include "game/ui/BaseScene.hpp"

// Shows the logo with its jingle (`splashSound`, set on the scene), then moves on to the home
// screen after 3 s.
class SplashScene : public BaseScene {
public:
    static constexpr double SPLASH_SECONDS = 3.0;
    ESound splashSound = ESound::NON;
    void Start() override;

private:
    engine::Routine Jingle();
    engine::Routine GoHome();
};
