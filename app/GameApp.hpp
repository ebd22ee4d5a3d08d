#pragma once
#include <memory>

#include "app/GameOptions.hpp"

namespace engine {
class Runtime;
}

// One run of the game on its first scene, a frame at a time: the data folder, the runtime with
// its physics world, the window (or the off-screen frame a picture needs), the player's input
// from SDL's event queue, a replay or a recording, the interface's pointer routing and the sound.
// The binary drives it at 60 frames a second; the tests on the player's path drive it frame by
// frame, with SDL's dummy video driver standing in for a display.
class GameApp {
public:
    explicit GameApp(const GameOptions& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Sets everything up and asks for the first scene. False when the run cannot start; the
    // reason is printed and exitCode() tells the process's code.
    bool Open();
    // Plays one frame; while the window is minimised it only reads the window's events, since the
    // game holds still in the background. False once the run is over (quit, frame limit, replay
    // or recording ended).
    bool Step();
    // Whether the last Step played a frame (not minimised).
    bool stepped() const;
    // Ends the run: the last picture, the recording written, the sound closed. Returns the exit code.
    int Close();
    int exitCode() const;

    engine::Runtime& runtime();
    long long frames() const;
    // Whether frames are held to the wall clock (a window, or --realtime).
    bool paced() const;
    // Frames drawn a second when the display is faster than the game's steps, each between the
    // last two steps (DrawBetweenSteps); 0 when every step draws its own frame.
    int drawRate() const;
    // Draws a frame `blend` (0..1) of the way from the step before to the last one.
    void DrawBetweenSteps(float blend);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs the game as the command line asks (a level overview, the level check, a headless replay,
// or the game on its first scene) and returns the process's exit code.
int RunGame(const GameOptions& options);
