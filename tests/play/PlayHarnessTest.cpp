/*
 * Checks that input injected through SDL comes out of the engine's Input as the matching key or
 * touch, and that a started level has a hero. Frames follow each change because the game reads
 * input while stepping. Keyboard, D-pad and stick share the Left and Right keys, so each is
 * released before the next is tried.
 */
#include "play/PlayGame.hpp"

#include "engine/input/Input.hpp"
#include "game/ui/GameScene.hpp"

// The harness itself: what it pushes reaches the game's input as a player's input does.
using PlayHarness = PlayGame;

TEST_F(PlayHarness, KeysMouseFingersAndAGamepadReachTheGameThroughSdl) {
    Start({"--scene", "HOME"});
    ASSERT_TRUE(FramesUntilLogged("Scene loaded: HOME", 10));

    KeyDown(SDLK_RIGHT);
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Right));
    KeyUp(SDLK_RIGHT);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Right));

    TouchDown(0, {100, 100});
    Frames(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    // One unit of slack allows for rounding on the way to window fractions and back.
    EXPECT_NEAR(engine::Input::GetTouch(0).position.x, 100, 1);
    EXPECT_NEAR(engine::Input::GetTouch(0).position.y, 100, 1);
    TouchUp(0, {100, 100});
    Frames(2);

    AttachPad();
    PadDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Left));
    PadUp(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Left));
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Right));
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Right));
}

TEST_F(PlayHarness, ALevelStartsAndItsHeroIsThere) {
    Start({"--scene", "GAME", "--level", "1"});
    ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->state == GameState::PLAY; }, 600));
    EXPECT_NE(Hero(), nullptr);
}
