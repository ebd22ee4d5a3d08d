#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"

class GamePauseEvent;

// The darting fish: waits at one end of its dart until the hero first comes near, then darts to
// the other end and back for ever. Landing on it hurts the hero.
class EnemyFlyCa : public Enemy {
public:
    engine::Weak<engine::GameObject> moveFrom, moveTo;
    // The two ends in the level's frame (a two-point polyline drawn as the fish); markers are made
    // from them when moveFrom and moveTo are not given.
    std::vector<engine::Vec3> waypoints;
    float distanceXToRun = 3;
    engine::Tween sequence;
    bool runFly = false;
    std::string swimBubble = "Prefabs/LevelObjects/SwimBubble";

    void Awake() override;
    void Start() override;
    void Update() override;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    bool EnemyDie(int directDie) override;

protected:
    // The dart waits for the hero, not for the fish to be woken.
    bool ActsBeforeWoken() const override { return true; }
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    bool HeroIsNear() const;
    void Dart();
    void EventGamePause(GamePauseEvent& event);
};
