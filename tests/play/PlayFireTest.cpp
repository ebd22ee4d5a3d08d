#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/Bullet.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "play/PlayGame.hpp"

// Shooting in a shipped level, with the keyboard and with the on-screen fire pad. The shipped
// levels are covered by music zones and full of coins and markers, which the yard of the unit
// tests does not have.
class PlayFire : public PlayGame {
protected:
    static int Bullets() { return static_cast<int>(engine::Runtime::Current().FindObjectsOfType<Bullet>().size()); }

    // The living enemy nearest ahead of the hero on its own height, and how far ahead it is.
    Enemy* EnemyAhead(float& distance) const {
        const engine::Vec3 hero = Hero()->transform().position();
        Enemy* nearest = nullptr;
        distance = std::numeric_limits<float>::max();
        for (Enemy* e : engine::Runtime::Current().FindObjectsOfType<Enemy>()) {
            const engine::Vec3 at = e->transform().position();
            const float ahead = at.x - hero.x;
            if (e->died || ahead <= 0 || std::fabs(at.y - hero.y) > 1.5f || ahead >= distance) continue;
            nearest = e;
            distance = ahead;
        }
        return nearest;
    }
};

TEST_F(PlayFire, TheXKeyShootsTheEnemyAheadInLevelThree) {
    ASSERT_TRUE(StartLevelWithFirePower(3));
    // Run right until the first enemy is in reach on the screen, then stop and shoot.
    KeyDown(SDLK_RIGHT);
    float distance = 0;
    ASSERT_TRUE(FramesUntil([&] { return EnemyAhead(distance) && distance < 8; }, 600)) << "no enemy came ahead";
    KeyUp(SDLK_RIGHT);
    Frames(1);
    engine::Weak<Enemy> target = EnemyAhead(distance);
    const int killed = Game()->numKilledEnemy;
    const int score = Game()->score;

    Key(SDLK_x);
    EXPECT_EQ(Bullets(), 1) << "the press fired";
    Frames(2);
    EXPECT_EQ(Bullets(), 1) << "the level's music zones and pickups do not take the bullet";
    ASSERT_TRUE(FramesUntil([&] { return Game()->numKilledEnemy > killed; }, 60)) << "the bullet did not kill";
    EXPECT_TRUE(!target.Get() || target->died) << "the enemy ahead was the one shot";
    EXPECT_EQ(Game()->score, score + Enemy::KILL_SCORE);
    EXPECT_EQ(Bullets(), 0) << "the bullet went with its hit";
    EXPECT_EQ(Game()->state, GameState::PLAY);
}

TEST_F(PlayFire, TappingTheFirePadShoots) {
    ASSERT_TRUE(StartLevelWithFirePower(3));
    const engine::Vec2 pad = CentreOf("ButtonFire");
    for (int shot = 1; shot <= 2; ++shot) {
        Tap(pad);
        EXPECT_EQ(Bullets(), shot) << "tap " << shot;
    }
    Frames(30);
    EXPECT_EQ(Bullets(), 2) << "both fly on along the ground";
}
