#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/RoutedEnemy.hpp"

// A boss: an enemy with hit points that flies a fixed route and scores 1000 when worn down. Each
// stomp or bullet takes one hit point and makes it blink, unhurtable, for 1.5 s; its health goes
// to the session's boss bar.
class Boss : public RoutedEnemy {
public:
    static constexpr float BLINK_ALPHA = 0.5f;
    static constexpr double BLINK_FADE_TIME = 0.3;  // seconds of one fade
    static constexpr int BLINK_FADES = 5;           // back and forth: 1.5 s in all
    static constexpr int WORN_DOWN_SCORE = 1000;

    std::int32_t bossId = 0;
    std::int32_t blood = 10;
    std::int32_t totalBlood = 0;
    std::string bossFlapAnim;
    bool isNotDie = false;

    void Start() override;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void EnemyHitBullet(int directDie) override;
    bool EnemyDie(int directDie) override;

    void BossHit();
    // The blink after a hit: unhurtable while it lasts.
    engine::Routine EffectHit();

private:
    engine::Tween blink;
};
