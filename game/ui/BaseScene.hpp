#pragma once
#include "game/framework/BaseBehaviour.hpp"

// Base of the four scene controllers. Whichever scene comes first runs the start-up chain, once
// per run (runtime), when its controller wakes.
class BaseScene : public BaseBehaviour {
public:
    struct RunState {
        bool initAll = false;  // the start-up chain has run
    };
    // The current runtime's.
    static RunState& Run();

    void Awake() override;
    void OnApplicationPause(bool isPaused) override;

    // Every service in its fixed order; does nothing once it has run.
    static void RunStartupChain();
};
