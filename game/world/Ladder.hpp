#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class GamePauseEvent;
class LadderOb;
class LevelHero;

// A platform that moves along waypoints (back and forth, or round a loop), falls once stood on,
// or tilts under the hero's weight. The hero stands on its surface, `ladderOb`, which reports
// the hero stepping on and off. The shipped template keeps the surface on the platform's own
// object, so the removal of a fallen platform, which looks at the platform's screen position,
// sees it fall.
class Ladder : public BaseBehaviour {
public:
    enum class LadderType : std::int32_t { NON = 0, FALL = 1, MOVE_STEP = 2, MOVE_STEP_LOOP = 3, SEESAW = 4 };

    std::vector<engine::Weak<engine::GameObject>> moveSteps;
    // A polyline placement's points, used when there are no moveSteps markers.
    std::vector<engine::Vec3> waypoints;
    // Moving types: its length is the speed (units/s). Falling: the fall starts at its y.
    engine::Vec3 velocity{2, 2, 0};
    // Falling: the lowest vertical speed (units/s).
    engine::Vec3 minVelocity{-10, -10, 0};
    float seesawRotaionSpeed = 60;  // degrees per second
    LadderType ladderType = LadderType::NON;
    engine::Weak<LadderOb> ladderOb;
    // The picture a seesaw tilts. Colliders are boxes that do not turn, so a turned surface would
    // grow under the hero's feet and let it through: the surface stays level and its board tilts.
    // Without a board the surface itself tilts.
    engine::Weak<engine::GameObject> board;
    // +1 towards higher waypoint indices, -1 towards lower.
    std::int32_t moveStepDirect = 1;
    bool running = false;
    engine::Weak<LevelHero> player;
    bool playerInLeft = false;
    engine::Tween tween;

    void Start() override;
    void Update() override;

    void MoveToStep(int stepIndex);
    bool IsPlayerIn() const { return static_cast<bool>(player); }
    void PlayerIn(LevelHero& hero);
    void PlayerOut();
    // The platform object's position in screen pixels through the main camera.
    engine::Vec3 GetScreenPos() const;
    // Whether the hero rides the surface as its child: for the moving and falling types.
    bool ChangeParent() const;
    void EventGamePause(GamePauseEvent& evt);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    SessionLink session_;
    engine::Transform* Surface() const;
    // The waypoints' world positions, fixed at start.
    std::vector<engine::Vec3> stepPositions_;
    void Tilt(engine::Transform& surface);
    void Fall(engine::Transform& surface);
};
