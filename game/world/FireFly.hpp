#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class GameObject;
}
class GamePauseEvent;

// A fireball that shuttles between its first and last waypoints for ever, after a random start
// delay of up to 2 s, upside down while it moves down. It hurts the hero and nothing else.
class FireFly : public BaseBehaviour {
public:
    static constexpr float MAX_START_DELAY = 2;  // seconds

    std::vector<engine::Weak<engine::GameObject>> moveSteps;
    // A polyline placement's points, used when there are no moveSteps markers.
    std::vector<engine::Vec3> waypoints;
    engine::Vec3 velocity{2, 2, 0};  // its length is the speed, units/s
    std::int32_t moveStepDirect = 1;
    engine::Tween tween;
    engine::Vec2 normalScale{1, 1};

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void MoveToStep(int stepIndex);
    void EventGamePause(GamePauseEvent& evt);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    engine::Routine StartAfterDelay();
    // The waypoints' world positions, fixed at start.
    std::vector<engine::Vec3> stepPositions_;
};
