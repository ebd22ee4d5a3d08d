#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "game/enemy/Enemy.hpp"

// The hedgehog: after a random delay it is calm for 3 s and burns for 3 s in turn; a stomp hurts
// the hero while it burns and squashes it otherwise.
class EnemyNhim : public Enemy {
public:
    static constexpr float MAX_FIRST_DELAY = 3;  // seconds
    static constexpr double PHASE_TIME = 3;      // seconds calm, then burning, in turn

    bool inFire = false;

    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void EventGamePause(GamePauseEvent& evt);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;
    // Its fire comes and goes where it stands.
    bool StandsStillAsleep() const override { return true; }

private:
    void RestartFireCycle();
    engine::Routine FireCycle();
    engine::RoutineId fireCycle = 0;
};
