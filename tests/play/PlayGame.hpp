#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>  // the test target has no SDL include path of its own

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "engine/core/Math.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

class GameScene;
class Player;
namespace engine {
class GameObject;
}

// The game as a player has it: the shipped scenes and levels run by the same GameApp as the
// binary, in a window (SDL's dummy video driver stands in for a display), with a fresh data
// folder. Input reaches the game only the way a player's does: events pushed into SDL's event
// queue (keys, mouse, fingers) and a virtual gamepad attached through SDL's joystick layer, read
// by the game's own event pump at the start of each frame. Points are on the 1280x720 reference
// screen, origin bottom-left, as the game's interface measures them.
class PlayGame : public ::testing::Test {
protected:
    PlayGame();
    ~PlayGame() override;

    // Starts the game with these command-line arguments (a data folder and a fixed seed are added
    // unless given) and plays its first frame.
    void Start(std::vector<std::string> args);
    void Frames(int n);
    // Plays frames until `done` holds, at most maxFrames; whether it held.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames);

    // Keyboard: a key pressed and held, let go, or pressed for one frame and let go.
    void KeyDown(SDL_Keycode key);
    void KeyUp(SDL_Keycode key);
    void Key(SDL_Keycode key);
    // The mouse's left button pressed and let go at a point, a frame apart.
    void Click(engine::Vec2 point);
    // A finger on the touch screen.
    void TouchDown(int finger, engine::Vec2 point);
    void TouchUp(int finger, engine::Vec2 point);
    void TouchMove(int finger, engine::Vec2 point);
    void Tap(engine::Vec2 point);

    // A gamepad plugged in (once); its buttons and sticks.
    void AttachPad();
    void PadDown(SDL_GameControllerButton button);
    void PadUp(SDL_GameControllerButton button);
    void Pad(SDL_GameControllerButton button);
    void PadAxis(SDL_GameControllerAxis axis, int value);

    // Whether a log line holding `text` was written since the start.
    bool Logged(const std::string& text) const { return log_.Contains(text); }
    int LoggedCount(const std::string& text) const { return log_.Count(text); }
    // Plays frames until a line holding `text` is logged, at most maxFrames.
    bool FramesUntilLogged(const std::string& text, int maxFrames);

    // The active object of this name in the running scene, or null.
    engine::GameObject* Find(const std::string& name) const;
    // The middle of a named interface element on the reference screen (where a finger presses it).
    engine::Vec2 CentreOf(const std::string& name) const;
    // The name of the control the keys' focus is on, or "" when none has it.
    std::string Focused() const;
    // The running level session and its hero, or null.
    GameScene* Game() const;
    Player* Hero() const;

    // Starts a shipped level the way a player with the shop's shooting booster does (one bought
    // into the player record before the level gets ready) and plays until the hero, big and able
    // to shoot, is in play; whether it got there.
    bool StartLevelWithFirePower(int level);

    GameApp& app() { return *app_; }
    const TempDir& data() const { return data_; }

private:
    void Push(SDL_Event event);
    void KeyEvent(Uint32 type, SDL_Keycode key);
    void Mouse(Uint32 type, engine::Vec2 point);
    void Finger(Uint32 type, int finger, engine::Vec2 point);

    LogCapture log_;
    TempDir data_;
    std::unique_ptr<GameApp> app_;
    SDL_Joystick* pad_ = nullptr;
    int padDevice_ = -1;
};
