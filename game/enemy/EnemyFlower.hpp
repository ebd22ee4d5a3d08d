#pragma once
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Tween.hpp"
#include "game/enemy/Enemy.hpp"

class GamePauseEvent;

// The plant: rises out of its pipe and sinks back for ever, from a random moment in its first
// 2 s. Landing on it hurts the hero; killed, it sinks back and goes.
class EnemyFlower : public Enemy {
public:
    float moveToY = 2;
    engine::Vec2 normalPos;  // the sunken position
    engine::Tween sequence;
    std::string animRun = "EnemyFlower";
    std::string animDie = "EnemyFlowerDie";

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    bool EnemyDie(int directDie) override;

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    engine::Routine Rise();
    void EventGamePause(GamePauseEvent& event);
};
