#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"

// The cannon: fixed where it was placed, it fires a cannonball the way it faces every 3 s while
// the hero is within its stretch of the level. Nothing hurts it and touching it does nothing.
class EnemyCannon : public Enemy {
public:
    std::string bullet = "Prefabs/LevelObjects/CannonBullet";
    engine::Weak<engine::GameObject> firePos;
    // Only their x counts: the hero is fired at strictly between them.
    engine::Weak<engine::GameObject> startFirePos, endFirePos;
    // The stretch's two ends in the level's frame (a polyline drawn as the cannon); markers are
    // made from its first and last points when startFirePos and endFirePos are not given.
    std::vector<engine::Vec3> waypoints;
    bool firing = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Walk() override;
    void PlayerCollision(Player& player) override;
    void PlayerJumpOnTop(Player& player) override;
    void EnemyHitBullet(int directDie) override;
    bool EnemyDie(int directDie) override;
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;

private:
    bool HeroInStretch(const LevelHero& hero) const;
    engine::Routine Fire();

protected:
    // It watches its stretch for the hero in every state.
    bool ActsBeforeWoken() const override { return true; }
};
