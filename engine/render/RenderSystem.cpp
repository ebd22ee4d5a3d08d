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
    if (renderer_.IsHeadless() && screenshot_.empty()) return;
    // A screen that stands still is not drawn again: most of a frame's cost is the drawing.
    if (screenshot_.empty() && renderer_.ScreenStill()) {
        renderer_.BeginRehearsal();
        Paint(renderer_, runtime_);
        if (renderer_.EndRehearsal()) return;
    }
    Paint(renderer_, runtime_);
    ++framesDrawn_;
    if (!screenshot_.empty()) {
        const bool written = renderer_.WritePng(screenshot_);
        screenshot_.clear();
        if (auto done = std::exchange(screenshotDone_, nullptr)) done(written);
    }
    renderer_.EndFrame();
}

void RenderSystem::Paint(Renderer& renderer, Runtime& runtime) {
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
        std::sort(list.begin(), list.end(), [](const Sorted& a, const Sorted& b) {
            if (a.drawable->sortingOrder != b.drawable->sortingOrder) return a.drawable->sortingOrder < b.drawable->sortingOrder;
            if (a.z != b.z) return a.z > b.z;
            return a.drawable->creationIndex() < b.drawable->creationIndex();
        });
        const Color sky = camera->backgroundColor;
        if (!renderer.BeginWorld(camera->PixelsPerUnit() / SpriteAtlas::Global().pixelsPerUnit(), sky))
            renderer.FillRect({0, 0, Renderer::REFERENCE_WIDTH, Renderer::REFERENCE_HEIGHT}, {sky.r, sky.g, sky.b, 1});
        for (const Sorted& s : list) s.drawable->Draw(renderer, *camera);
        renderer.EndWorld();
    }
    Canvas::DrawAll(renderer, runtime);
}

}  // namespace engine
