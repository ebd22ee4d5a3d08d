#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "play/PlayGame.hpp"

// The first shipped level on a display faster than the steps: the hero running right, with the
// camera following, is drawn part of the way between its last two steps; what the game reads
// stays the last step's.
class PlayDrawBetweenSteps : public PlayGame {
protected:
    engine::SpriteRenderer* HeroSprite() const {
        return Hero()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    }
};

TEST_F(PlayDrawBetweenSteps, ARunningHeroAndTheCameraAreDrawnBetweenTheirLastTwoSteps) {
    Start({"--scene", "GAME", "--level", "1", "--refresh-rate", "144"});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Logged("Drawing 144 frames a second, between the game's steps"));
    EXPECT_EQ(app().drawRate(), 144);
    ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->state == GameState::PLAY; }, 600));
    KeyDown(SDLK_RIGHT);
    Frames(90);  // up to speed, the camera following
    engine::SpriteRenderer* sprite = HeroSprite();
    ASSERT_NE(sprite, nullptr);
    const engine::Vec3 before = sprite->transform().position();
    Frames(1);
    const engine::Vec3 now = sprite->transform().position();
    ASSERT_GT(now.x - before.x, 0.01f) << "the hero runs right";
    // Half way between the steps, half the step's move back from where the hero is now.
    EXPECT_NEAR(sprite->motion().Offset(0.5f).x, -(now.x - before.x) / 2, 1e-4);
    EXPECT_FLOAT_EQ(sprite->motion().Offset(1).x, 0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float cameraX = camera->transform().position().x;
    EXPECT_LT(camera->motion().Offset(0.5f).x, 0) << "the camera follows between the steps too";
    app().DrawBetweenSteps(0.5f);
    EXPECT_FLOAT_EQ(sprite->transform().position().x, now.x) << "drawing moves nothing";
    EXPECT_FLOAT_EQ(camera->eye().x, cameraX);
    KeyUp(SDLK_RIGHT);
}

// A display at the game's own rate draws every step as before, and records nothing to draw between.
TEST_F(PlayDrawBetweenSteps, AtSixtyFramesASecondEveryStepDrawsItsOwnFrame) {
    Start({"--scene", "GAME", "--level", "1", "--refresh-rate", "60"});
    if (HasFatalFailure()) return;
    EXPECT_EQ(app().drawRate(), 0);
    ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->state == GameState::PLAY; }, 600));
    KeyDown(SDLK_RIGHT);
    Frames(30);
    EXPECT_FALSE(HeroSprite()->motion().RecordedAt(engine::Runtime::Current().frameCount()));
    KeyUp(SDLK_RIGHT);
}
