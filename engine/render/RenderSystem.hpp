#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace engine {

class Renderer;
class WorldDrawable;

// Draws the runtime's scene in the frame's Render phase: every frame with a window, except that a
// still window's frame that would show the picture already there is only rehearsed (see
// Renderer::ScreenStill); headless only when a screenshot was asked for. Drawing order: the
// camera's background, world drawables (by sorting order, far to near, creation order), then the
// canvases (by sorting order; within one, by sibling order: later siblings on top).
//
// For a display faster than the game's steps, the frames can be drawn between steps instead
// (DrawBetweenSteps): the Render phase then only records where every drawable and the camera are,
// and the caller draws each refresh with DrawFrame(blend), the world's positions `blend` of the way
// from the step before to the last one (the camera's too, so the scene does not shimmer). Only the
// drawing moves: what the game reads stays the last step's.
class RenderSystem : public RuntimeSystem {
public:
    RenderSystem(Runtime& runtime, Renderer& renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void OnPhase(FramePhase phase) override;
    void DrawBetweenSteps(bool on) { betweenSteps_ = on; }
    bool drawsBetweenSteps() const { return betweenSteps_; }
    // Draws and presents a frame between the last two steps (blend 0: the step before, 1: the
    // last); a still screen is not drawn again, as in the Render phase.
    void DrawFrame(float blend);
    // Writes the next drawn frame to `file` (the next Render phase draws even when headless), then
    // tells `done` whether the file was written.
    void RequestScreenshot(std::filesystem::path file, std::function<void(bool written)> done = {});
    bool screenshotPending() const { return !screenshot_.empty(); }

    // Draws one frame of the runtime's scene into the renderer (without presenting it); a blend
    // below 1 draws what has recorded its last two steps that far between them.
    static void Paint(Renderer& renderer, Runtime& runtime, float blend = 1);
    int framesDrawn() const { return framesDrawn_; }

private:
    void RecordMotion();

    Runtime& runtime_;
    Renderer& renderer_;
    std::filesystem::path screenshot_;
    std::function<void(bool)> screenshotDone_;
    int framesDrawn_ = 0;
    bool betweenSteps_ = false;
};

}  // namespace engine
