#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Weak.hpp"
#include "engine/platform/Platform.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "play/PlayGame.hpp"

namespace {
// A checkpoint of the level with an enemy a few steps ahead of it, walking towards it, and that
// enemy.
struct CheckpointByEnemy {
    engine::GameObject* checkpoint = nullptr;
    engine::GameObject* enemy = nullptr;
};

CheckpointByEnemy FindCheckpointByEnemy() {
    constexpr float NEAREST = 3, FURTHEST = 6;  // units ahead
    for (engine::GameObject* checkpoint : engine::GameObject::FindGameObjectsWithTag("MileStone")) {
        for (engine::GameObject* enemy : engine::GameObject::FindGameObjectsWithTag("Enemy")) {
            const float ahead = enemy->transform().position().x - checkpoint->transform().position().x;
            if (ahead >= NEAREST && ahead <= FURTHEST) return {checkpoint, enemy};
        }
    }
    return {};
}
}  // namespace

// A revive in the shipped level 2, whose second checkpoint has a turtle walking up to it: the
// revive offer is taken with the mouse and the video watched to its end.
using PlayRevive = PlayGame;

TEST_F(PlayRevive, ARevivedHeroSurvivesItsFirstTwoSecondsNextToAnEnemy) {
    if (!engine::Platform::InternetReachable()) GTEST_SKIP() << "this machine has no network interface up";
    Start({"--scene", "GAME", "--level", "2"});
    ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->state == GameState::PLAY; }, 600));
    const CheckpointByEnemy spot = FindCheckpointByEnemy();
    ASSERT_TRUE(spot.checkpoint && spot.enemy);
    const engine::Vec3 at = spot.checkpoint->transform().position();

    // Past the checkpoint, then dead.
    Hero()->transform().SetPosition({at.x + 0.3f, at.y + 1, Hero()->transform().position().z});
    ASSERT_TRUE(FramesUntil([&] { return Game()->passMileStoneValue.has_value(); }, 10));
    Hero()->PlayerDie();
    ASSERT_TRUE(FramesUntil([&] { return Find("ButtonOk") != nullptr; }, 600)) << "no revive offer";
    Frames(60);  // the dialog has opened
    Click(CentreOf("ButtonOk"));
    ASSERT_TRUE(FramesUntil([&] { return Game()->state == GameState::READY; }, 900)) << "the revive did not start";
    ASSERT_TRUE(FramesUntil([&] { return Game()->state == GameState::PLAY; }, 600));

    // The rebuilt level's walker comes up to the hero standing still, and through it.
    const CheckpointByEnemy again = FindCheckpointByEnemy();
    ASSERT_TRUE(again.enemy);
    const engine::Weak<engine::GameObject> walker(again.enemy);
    bool touched = false;
    for (int f = 0; f < 115; ++f) {
        Frames(1);
        if (const engine::GameObject* enemy = walker.Get()) {
            touched |= std::fabs(enemy->transform().position().x - Hero()->transform().position().x) < 0.5f;
        }
    }
    EXPECT_TRUE(touched) << "the walker never reached the hero";
    EXPECT_EQ(Game()->state, GameState::PLAY) << "the revived hero died within 2 s";
    EXPECT_TRUE(Hero()->isNotDie);
    Frames(10);
    EXPECT_FALSE(Hero()->isNotDie) << "the protection outlasts its 2 s";
}
