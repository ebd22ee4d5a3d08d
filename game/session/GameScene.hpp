#pragma once
#include "game/framework/BaseScene.hpp"
#include "game/session/GameState.hpp"

// The controller of the level scene. It runs the start-up chain first when the process starts on
// this scene, then makes itself the running session every level object reads.
class GameScene : public BaseScene {
public:
    GameState state = GameState::READY;

    void Awake() override;
};
