#pragma once
#include "engine/core/Routine.hpp"
#include "game/framework/BaseBehaviour.hpp"

// A "LOADING" text whose dots cycle while it runs.
class TextLoading : public BaseBehaviour {
public:
    static constexpr double STEP_SECONDS = 0.5;
    bool running = false;

    void Start() override;
    // True starts the dots (again from the first step), false stops them where they are.
    void SetRunning(bool value);

private:
    engine::Routine Animate();
    engine::RoutineId routine_ = 0;
};
