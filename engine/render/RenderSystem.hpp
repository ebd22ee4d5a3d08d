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
class RenderSystem : public RuntimeSystem {
public:
    RenderSystem(Runtime& runtime, Renderer& renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void OnPhase(FramePhase phase) override;
    // Writes the next drawn frame to `file` (the next Render phase draws even when headless), then
    // tells `done` whether the file was written.
    void RequestScreenshot(std::filesystem::path file, std::function<void(bool written)> done = {});
    bool screenshotPending() const { return !screenshot_.empty(); }

    // Draws one frame of the runtime's scene into the renderer (without presenting it).
    static void Paint(Renderer& renderer, Runtime& runtime);
    int framesDrawn() const { return framesDrawn_; }

private:
    Runtime& runtime_;
    Renderer& renderer_;
    std::filesystem::path screenshot_;
    std::function<void(bool)> screenshotDone_;
    int framesDrawn_ = 0;
};

}  // namespace engine
