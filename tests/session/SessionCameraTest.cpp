/*
 * Plays levels built from fixture maps, moves the hero by hand and checks where the session's
 * camera goes, which enemies its trigger wakes and which sky it clears to. A camera test puts the
 * hero at a distance from the camera, runs frames and compares CameraX. Distances are picked
 * around one threshold: a gap of more than 10 units ahead is closed in one frame, a smaller one is
 * closed gradually.
 */
#include <gtest/gtest.h>

#include "session/SessionFixture.hpp"

namespace {

class SessionCameraTest : public SessionFixture {
protected:
    // Only x changes, and at once, so the camera meets the whole gap on the next frame.
    void PutHero(float x) {
        const engine::Vec3 at = Hero().position();
        Hero().SetPosition({x, at.y, at.z});
    }
    // Throws for an unknown name, so a misnamed enemy ends the test with a message that says
    // which.
    SessionTestEnemy& EnemyNamed(std::string_view name) {
        engine::GameObject* object = Named(name);
        if (!object) throw std::runtime_error("no enemy " + std::string(name));
        return *object->GetComponent<SessionTestEnemy>();
    }
};

}  // namespace

TEST_F(SessionCameraTest, TheCameraFollowsForwardOnlyGlidingWhenCloseAndJumpingWhenFarBehind) {
    GameScene& game = Play(1);
    ASSERT_TRUE(game.player);
    PutHero(CameraX() + 14);  // clear of the first enemy
    Frame();
    const float start = CameraX();
    const float y = game.mainCamera->transform().position().y;

    PutHero(start - 3);
    Frames(10);
    EXPECT_FLOAT_EQ(CameraX(), start) << "walking left leaves the camera where it is";

    PutHero(start + 6);
    Frame();
    // 6 * 10 / 60 is 1, so the camera is expected at start + 1 with 5 units still to go.
    EXPECT_NEAR(CameraX(), start + 6 * (10.0f / 60.0f), 1e-3f) << "a sixth of the gap per 1/60 s frame";
    EXPECT_FLOAT_EQ(game.mainCamera->transform().position().y, y);
    EXPECT_FLOAT_EQ(game.mainCamera->transform().position().z, 0) << "following puts the camera at depth 0";

    const float before = CameraX();
    PutHero(before + 10.5f);
    Frame();
    EXPECT_FLOAT_EQ(CameraX(), before + 10.5f) << "more than 10 units behind, the camera joins in one frame";

    PutHero(before);
    Frames(10);
    EXPECT_FLOAT_EQ(CameraX(), before + 10.5f) << "never back";
}

TEST_F(SessionCameraTest, TheCameraMovesOnlyWhilePlayingOrWon) {
    GameScene& game = Play(1);
    const float start = CameraX();
    struct Case {
        GameState state;
        bool moves;
    };
    for (const Case c : {Case{GameState::PAUSE, false}, Case{GameState::GAME_OVER, false}, Case{GameState::WIN, true}}) {
        game.state = c.state;
        // 12 units is beyond the jump threshold, so a camera that moves is clearly elsewhere after
        // one frame, and a held one compares exactly equal.
        PutHero(CameraX() + 12);
        const float before = CameraX();
        Frame();
        EXPECT_EQ(CameraX() != before, c.moves) << static_cast<int>(c.state);
    }
    EXPECT_GT(CameraX(), start);
}

TEST_F(SessionCameraTest, TheArenaHoldsTheCameraWhileABossLivesAndReleasesItWhenTheLastIsGone) {
    // Set before Play, because the level is built during it and the map is looked up then.
    levelMaps[2] = "Arena";
    GameScene& game = Play(2);
    ASSERT_TRUE(game.viewBoss);
    const float arenaX = game.viewBoss->transform().position().x;
    ASSERT_NEAR(arenaX, 30 * 1.15f, 1e-3f);

    PutHero(arenaX - 2);
    Frames(120);
    EXPECT_LT(CameraX(), arenaX);
    EXPECT_FALSE(game.stayInViewBoss) << "short of the arena";

    PutHero(arenaX + 8);
    Frames(120);
    EXPECT_FLOAT_EQ(CameraX(), arenaX) << "the camera passed the arena and was put on it";
    EXPECT_TRUE(game.stayInViewBoss);
    EXPECT_TRUE(game.viewBossBlood->activeSelf());

    PutHero(arenaX + 30);
    Frames(10);
    EXPECT_FLOAT_EQ(CameraX(), arenaX) << "not even a far jump leaves the arena";

    game.KillBoss(7);
    Frames(10);
    EXPECT_FLOAT_EQ(CameraX(), arenaX) << "one boss still lives";
    game.KillBoss(8);
    Frame();
    EXPECT_FALSE(game.stayInViewBoss);
    EXPECT_FALSE(game.viewBossBlood->activeSelf());
    EXPECT_FLOAT_EQ(CameraX(), arenaX + 30) << "free again, the camera jumps to the hero";
}

TEST_F(SessionCameraTest, ABossDestroyedWithoutBeingCountedDoesNotHoldTheCamera) {
    levelMaps[2] = "Arena";
    GameScene& game = Play(2);
    const float arenaX = game.viewBoss->transform().position().x;
    // Destroyed directly and not through KillBoss, so no kill is counted. The list holds weak
    // references, and the frame below lets the destruction take effect.
    for (const engine::Weak<Boss>& boss : game.listBoss) runtime->Destroy(boss->gameObject());
    Frame();
    PutHero(arenaX + 8);
    Frames(120);
    EXPECT_FALSE(game.stayInViewBoss);
    // A glide keeps 5/6 of the gap each frame, so after 120 frames a gap of 10 has shrunk far
    // below the 0.01 allowed.
    EXPECT_NEAR(CameraX(), arenaX + 8, 0.01f);
}

TEST_F(SessionCameraTest, EnemiesWakeWhenTheCameraTriggerReachesThemAndOnlyInPlay) {
    // Load and not Play, so that the enemies can be looked at in the middle of the ready sequence.
    GameScene& game = Load(1);
    Frame();
    Frames(100);
    SessionTestEnemy& near = EnemyNamed("NearEnemy");
    SessionTestEnemy& far = EnemyNamed("FarEnemy");
    EXPECT_FALSE(near.running) << "the level is shown but not yet played";

    // 150 - 100 + 2 = 52 more frames carry the sequence past its end and leave the trigger time to
    // act.
    Frames(READY_FRAMES - 100 + 2);
    ASSERT_EQ(game.state, GameState::PLAY);
    EXPECT_TRUE(near.running);
    EXPECT_FALSE(far.running) << "ahead of the camera";

    PutHero(far.transform().position().x);
    game.state = GameState::WIN;  // the camera moves, the trigger does not wake
    Frames(120);
    EXPECT_FALSE(far.running);

    game.state = GameState::PLAY;
    Frames(2);
    EXPECT_TRUE(far.running);
}

TEST_F(SessionCameraTest, ADeadEnemyIsNotWokenAgain) {
    Play(1);
    SessionTestEnemy& near = EnemyNamed("NearEnemy");
    // Play has already woken this enemy. With the flag cleared, a second Run would set it again
    // and be noticed.
    near.running = false;
    near.died = true;
    Frames(2);
    EXPECT_FALSE(near.running);
}

// The sky is the map's background colour, and the day sky for a map without one; a level played
// after another takes its own.
TEST_F(SessionCameraTest, TheCameraClearsToTheSkyOfTheLevelShown) {
    levelMaps[2] = "Arena";  // its map is drawn on #2a1a1a
    GameScene& game = Play(2);
    EXPECT_EQ(game.mainCamera->backgroundColor, (engine::Color{0x2a / 255.0f, 0x1a / 255.0f, 0x1a / 255.0f, 1}));
    game.level = 1;
    // The same session rebuilds itself for level 1, which has no entry in levelMaps and so gets
    // the Plain map.
    game.RestartGame(false);
    Frames(READY_FRAMES);
    EXPECT_EQ(game.mainCamera->backgroundColor, engine::Camera::DEFAULT_BACKGROUND);
}
