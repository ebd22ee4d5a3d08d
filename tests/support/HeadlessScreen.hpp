#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"

// A headless 1280x720 screen for a test's runtime. Pictures asked for go to the folder named by
// BRICKLANDS_SCREENSHOT_DIR when it is set (to look at them), else to the given folder.
class HeadlessScreen {
public:
    HeadlessScreen(engine::Runtime& runtime, std::filesystem::path fallbackFolder)
        : folder_(std::move(fallbackFolder)) {
        engine::RendererSettings settings;
        settings.headless = true;
        opened_ = renderer_.Open(settings);
        EXPECT_TRUE(opened_) << "a headless renderer";
        if (opened_) system_ = std::make_unique<engine::RenderSystem>(runtime, renderer_);
        if (const char* keep = std::getenv("BRICKLANDS_SCREENSHOT_DIR")) folder_ = keep;
    }
    bool opened() const { return opened_; }
    engine::Renderer& renderer() { return renderer_; }
    // The file the next drawn frame is written to.
    std::filesystem::path RequestShot(const std::string& name) {
        const auto file = folder_ / name;
        if (system_) system_->RequestScreenshot(file);
        return file;
    }

private:
    engine::Renderer renderer_;
    std::unique_ptr<engine::RenderSystem> system_;
    std::filesystem::path folder_;
    bool opened_ = false;
};
