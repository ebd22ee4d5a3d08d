#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"

class GamePauseEvent;

// A boss: an enemy with hit points that flies a fixed route and scores 1000 when worn down. Each
// stomp or bullet takes one hit point and makes it blink, unhurtable, for 1.5 s; its health goes
// to the session's boss bar.
class Boss : public Enemy {
public:
    static constexpr float BLINK_ALPHA = 0.5f;
    static constexpr double BLINK_FADE_TIME = 0.3;  // seconds of one fade
    static constexpr int BLINK_FADES = 5;           // back and forth: 1.5 s in all
    static constexpr int WORN_DOWN_SCORE = 1000;

    std::int32_t bossId = 0;
    std::int32_t blood = 10;
    std::int32_t totalBlood = 0;
    std::string bossFlapAnim;
    std::vector<engine::Weak<engine::GameObject>> moveSteps;
    // Route points in the level's frame (a polyline drawn as the boss); markers are made from
    // them when no moveSteps are given.
    std::vector<engine::Vec3> waypoints;
    std::int32_t moveStepDirect = 1;
    engine::Tween tween;
    bool isNotDie = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void EnemyHitBullet(int directDie) override;
    bool EnemyDie(int directDie) override;

    // Flies to the waypoint after `stepIndex`, facing that way, and on from there when it arrives.
    void MoveToStep(int stepIndex);
    void BossHit();
    // The blink after a hit: unhurtable while it lasts.
    engine::Routine EffectHit();

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    void EventGamePause(GamePauseEvent& event);
    engine::Tween blink;
};
