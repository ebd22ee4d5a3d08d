#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "game/enemy/Boss.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "play/PlayGame.hpp"

// The boss arena of the shipped level 10, walked into with the arrow key as a player does.
using PlayBossArena = PlayGame;

TEST_F(PlayBossArena, TheHeroCannotWalkOutOfTheLockedViewWhileTheBossLives) {
    Start({"--scene", "GAME", "--level", "10"});
    ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->state == GameState::PLAY; }, 600));
    Player* hero = Hero();
    const engine::GameObject* arena = Find("ViewBoss");
    ASSERT_TRUE(hero && arena);
    const float arenaX = arena->transform().position().x;
    // Just before the arena, and unhurt by the boss for the length of the test.
    hero->transform().SetPosition({arenaX - 6, 4, hero->transform().position().z});
    hero->RestartEffectNotDie(60);

    KeyDown(SDLK_RIGHT);
    ASSERT_TRUE(FramesUntil([&] { return Game()->stayInViewBoss; }, 300)) << "the camera did not lock on the arena";
    float rightmost = 0;
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        rightmost = std::max(rightmost, hero->GetScreenPos().x);
    }
    EXPECT_EQ(Game()->state, GameState::PLAY);
    EXPECT_FALSE(Game()->listBoss.empty());
    EXPECT_NEAR(engine::Camera::main()->transform().position().x, arenaX, 1e-3);
    EXPECT_LE(rightmost, 1280 - Player::SCREEN_EDGE_RIGHT_MARGIN + 6) << "the hero walked out of the view";
    EXPECT_GT(rightmost, 1280 - Player::SCREEN_EDGE_RIGHT_MARGIN - 6) << "the hero stopped short of the edge";

    // Beaten, the boss lets the hero go on to the flag.
    std::vector<Boss*> bosses;
    for (const auto& boss : Game()->listBoss) bosses.push_back(boss.Get());
    for (Boss* boss : bosses) boss->EnemyDie(1);
    EXPECT_TRUE(FramesUntil([&] { return hero->transform().position().x > arenaX + 12; }, 600))
        << "the hero is still held after the boss is beaten";
    KeyUp(SDLK_RIGHT);
}
