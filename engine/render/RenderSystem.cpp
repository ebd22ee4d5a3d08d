/*
 * Decides in the Render phase whether a frame has to be drawn, and paints the scene in order:
 * background, sorted drawables, canvases. OnPhase leads to DrawFrame, which may rehearse the frame
 * first and then paints, saves a wanted screenshot and presents. When drawing between steps,
 * OnPhase records positions and the caller calls DrawFrame itself. Paint is static and keeps no
 * state of its own apart from the shared sorting list.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/WorldDrawable.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {
namespace {
struct Sorted {
    WorldDrawable* drawable;
    float z;
};
// Kept between frames so that drawing allocates nothing once it has grown.
std::vector<Sorted>& SortScratch() {
    static std::vector<Sorted> list;
    return list;
}
}  // namespace

RenderSystem::RenderSystem(Runtime& runtime, Renderer& renderer) : runtime_(runtime), renderer_(renderer) { runtime_.AddSystem(this); }
RenderSystem::~RenderSystem() { runtime_.RemoveSystem(this); }

void RenderSystem::RequestScreenshot(std::filesystem::path file, std::function<void(bool)> done) {
    screenshot_ = std::move(file);
    screenshotDone_ = std::move(done);
}

void RenderSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render || !renderer_.IsOpen()) return;
    // Recording comes before the early returns, so motion is kept up even for frames this phase
    // does not draw.
    if (betweenSteps_) RecordMotion();
    if (renderer_.IsHeadless() && screenshot_.empty()) return;
    // Between steps the caller draws, except the picture asked for, which shows the step itself.
    if (betweenSteps_ && screenshot_.empty()) return;
    DrawFrame(1);
}

void RenderSystem::DrawFrame(float blend) {
    if (!renderer_.IsOpen()) return;
    // A screen that stands still is not drawn again: most of a frame's cost is the drawing.
    if (screenshot_.empty() && renderer_.ScreenStill()) {
        // The rehearsal runs the same Paint, but the drawing calls just add to a fingerprint. If
        // it differs from the shown one, the frame is painted in earnest below.
        renderer_.BeginRehearsal();
        Paint(renderer_, runtime_, blend);
        if (renderer_.EndRehearsal()) return;
    }
    Paint(renderer_, runtime_, blend);
    ++framesDrawn_;
    if (!screenshot_.empty()) {
        // The picture is read before EndFrame, since the back buffer's content is not dependable
        // once presented.
        const bool written = renderer_.WritePng(screenshot_);
        screenshot_.clear();
        // The request and its callback are emptied before the call, so done may ask for another
        // screenshot without losing it.
        if (auto done = std::exchange(screenshotDone_, nullptr)) done(written);
    }
    renderer_.EndFrame();
}

void RenderSystem::RecordMotion() {
    const long long frame = runtime_.frameCount();
    for (WorldDrawable* d : WorldDrawable::All()) {
        GameObject* o = d->gameObject();
        if (!o || &o->runtime() != &runtime_ || !d->IsAlive() || !d->isActiveAndEnabled()) continue;
        d->motion().Record(frame, d->transform().position());
    }
    Runtime* outer = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    // Camera::main looks in the current runtime, so its answer counts only when that is this one.
    if (Camera* camera = outer == &runtime_ ? Camera::main() : nullptr) {
        camera->motion().Record(frame, camera->transform().position());
    }
}

void RenderSystem::Paint(Renderer& renderer, Runtime& runtime, float blend) {
    Runtime* outer = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    Camera* camera = outer == &runtime ? Camera::main() : nullptr;
    renderer.BeginFrame();
    if (camera) {
        auto& list = SortScratch();
        list.clear();
        for (WorldDrawable* d : WorldDrawable::All()) {
            GameObject* o = d->gameObject();
            if (!o || &o->runtime() != &runtime || !d->IsAlive() || !d->isActiveAndEnabled()) continue;
            list.push_back({d, d->transform().position().z});
        }
        // Lower orders come first, then larger z, so nearer things cover farther ones. std::sort
        // does not keep equal items in place; the creation index settles ties, or overlapping
        // pictures could swap between frames.
        std::sort(list.begin(), list.end(), [](const Sorted& a, const Sorted& b) {
            if (a.drawable->sortingOrder != b.drawable->sortingOrder) return a.drawable->sortingOrder < b.drawable->sortingOrder;
            if (a.z != b.z) return a.z > b.z;
            return a.drawable->creationIndex() < b.drawable->creationIndex();
        });
        const Color sky = camera->backgroundColor;
        if (!renderer.BeginWorld(camera->PixelsPerUnit() / SpriteAtlas::Global().pixelsPerUnit(), sky))
            renderer.FillRect({0, 0, Renderer::REFERENCE_WIDTH, Renderer::REFERENCE_HEIGHT}, {sky.r, sky.g, sky.b, 1});
        // Between steps the camera is moved, for each drawable, by its own drawn offset less the
        // drawable's, so both show where they were that far between the two steps.
        const long long frame = runtime.frameCount();
        const bool between = blend < 1;
        // A drawable not recorded at this very step has no valid pair of positions and gets no
        // offset.
        auto offset = [&](DrawnMotion& motion) { return between && motion.RecordedAt(frame) ? motion.Offset(blend) : Vec3{}; };
        const Vec3 view = offset(camera->motion());
        for (const Sorted& s : list) {
            // Moving the eye one way shows the drawable moved the other way. One that went from x
            // 10 to 11 has offset -0.5 at blend 0.5; with a still camera the eye shifts by +0.5
            // and it appears at 10.5.
            if (between) camera->SetDrawnShift(view - offset(s.drawable->motion()));
            s.drawable->Draw(renderer, *camera);
        }
        // Canvases are drawn with the camera's own shift, not the one left by the last drawable.
        camera->SetDrawnShift(view);
        renderer.EndWorld();
    }
    Canvas::DrawAll(renderer, runtime);
    if (camera) camera->SetDrawnShift({});
}

}  // namespace engine
