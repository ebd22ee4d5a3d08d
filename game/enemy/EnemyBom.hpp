#pragma once
#include "engine/core/Tween.hpp"
#include "game/enemy/Enemy.hpp"

// The floating bomb: bobs in place and explodes at any touch, hurting a hero without the star.
// It never moves by itself, never falls and stays, exploded, where it was.
class EnemyBom : public Enemy {
public:
    static constexpr float FLOAT_HEIGHT = 0.5f;  // units above its place
    static constexpr double RISE_TIME = 0.8;     // seconds
    static constexpr double SINK_TIME = 0.5;     // seconds

    engine::Tween sequence;  // the endless float

    // Does nothing: the float tween is all its motion.
    void Update() override;
    void Walk() override;
    bool EnemyDie(int directDie) override;
    void PlayerCollision(Player& player) override;
    void EventGamePause(GamePauseEvent& evt);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;
    // The float sleeps too, and the body with it, dormant within the float's reach: anything
    // that comes near wakes them both, the bomb exactly where its float has got to by then.
    void FallAsleep() override;
};
