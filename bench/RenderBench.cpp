/*
 * Measures the cost of painting and finishing one frame, with and without parallax layers. One
 * shared routine opens a headless renderer, builds the scene in code and steps the runtime a
 * single time, then repeats just the paint and end-of-frame calls in the timed loop, so set-up
 * stays out of the figures. The two registered benchmarks differ only in the backdrop flag, and
 * each runs with 0, 200 and 2000 sprites.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParallaxLayer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {
// A full frame in the software renderer at 1280x720: sky, `range(0)` 16-texel sprites shown at 4x
// spread over the view (mixed sorting orders and flips), and a small interface on top; with
// `backdrop`, a level's far and near parallax layers behind them (the far one covering the view).
void RenderFrame(benchmark::State& state, bool backdrop) {
    Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/render");
    SpriteAtlas::ResetGlobal();
    Runtime runtime;
    Renderer renderer;
    RendererSettings settings;
    settings.headless = true;
    // SkipWithError marks the run as failed but does not leave the function, so the return is what
    // keeps the code below from using an unopened renderer.
    if (!renderer.Open(settings)) {
        state.SkipWithError("no renderer");
        return;
    }
    GameObject* cam = runtime.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    if (backdrop) {
        GameObject* far = runtime.CreateObject("Far");
        far->transform().localScale = {20, 11.5f, 1};  // one 16-texel picture stretched over the view
        auto* f = far->AddComponent<ParallaxLayer>();
        f->sprite = "MiniRun_0";
        f->factor = 0.85f;
        f->sortingOrder = -300;
        GameObject* near = runtime.CreateObject("Near");
        near->transform().localPosition = {0, -2.5f, 0};
        near->transform().localScale = {5, 6.25f, 1};  // repeated four times across
        auto* n = near->AddComponent<ParallaxLayer>();
        n->sprite = "MiniRun_1";
        n->factor = 0.55f;
        n->sortingOrder = -200;
    }
    // A fixed seed repeats the same scatter on each run with a given standard library, so timings
    // compare like with like.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-10, 10), y(-5.6f, 5.6f);
    const char* pictures[] = {"MiniRun_0", "MiniRun_1", "MiniRun_2"};
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = runtime.CreateObject("Sprite");
        o->transform().localPosition = {x(random), y(random), 0};
        // The periods 5, 3 and 4 share no factor, so the mix of flip, picture and sorting order
        // repeats only after 60 sprites. Sprite 10, for example, is flipped, shows MiniRun_1 and
        // sorts at 2.
        if (i % 5 == 0) o->transform().localScale = {-1, 1, 1};
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(pictures[i % 3]);
        s->sortingOrder = i % 4;
    }
    GameObject* canvas = runtime.CreateObject("MainCanvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 4; ++i) {
        GameObject* b = runtime.CreateObject("Button", canvas);
        auto* rt = b->AddComponent<RectTransform>();
        // The anchored x runs -450, -150, 150, 450, a row symmetric about zero.
        rt->SetAnchoredPosition({-450.0f + 300.0f * static_cast<float>(i), -280});
        rt->sizeDelta = {120, 120};
        b->AddComponent<Image>()->SetSprite("Images/panel");
    }
    GameObject* label = runtime.CreateObject("Score", canvas);
    label->AddComponent<RectTransform>()->sizeDelta = {400, 40};
    label->AddComponent<Text>()->text = "SCORE 000000";
    // Stepping once before the loop keeps update work out of the timing, and each iteration then
    // paints without another step in between.
    runtime.Step();
    for (auto _ : state) {
        RenderSystem::Paint(renderer, runtime);
        renderer.EndFrame();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
}
void BM_RenderFrameSoftware(benchmark::State& state) { RenderFrame(state, false); }
void BM_RenderFrameSoftwareBackdrop(benchmark::State& state) { RenderFrame(state, true); }
BENCHMARK(BM_RenderFrameSoftware)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameSoftwareBackdrop)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
}  // namespace
