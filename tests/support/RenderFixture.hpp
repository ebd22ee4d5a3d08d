#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/BitmapFont.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"

// A runtime with a headless 1280x720 renderer over the small test atlas and font in
// tests/fixtures/render (asset root restored afterwards).
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/render");
        engine::SpriteAtlas::ResetGlobal();
        engine::BitmapFont::ResetGlobal();
        engine::Input::Reset();
        engine::RendererSettings settings;
        settings.headless = true;
        ASSERT_TRUE(renderer.Open(settings));
    }
    void TearDown() override {
        renderer.Close();
        engine::Input::Reset();
        engine::Resources::SetRoot(previousRoot_);
        engine::SpriteAtlas::ResetGlobal();
        engine::BitmapFont::ResetGlobal();
    }
    // One frame of input: the feeding runs after the input state's frame start, then the step.
    template <typename Feed>
    void Frame(Feed feed) {
        engine::Input::BeginFrame();
        feed();
        runtime.Step();
    }
    void Frame() {
        Frame([] {});
    }
    // The main camera over a black background, at the world's origin.
    engine::Camera* MakeMainCamera() {
        engine::GameObject* eye = runtime.CreateObject("Main Camera");
        eye->tag = "MainCamera";
        engine::Camera* camera = eye->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        return camera;
    }

    engine::Runtime runtime;
    engine::Renderer renderer;

private:
    std::filesystem::path previousRoot_;
};
