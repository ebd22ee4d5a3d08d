#include "app/GameApp.hpp"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/GameComponents.hpp"
#include "game/session/GameManager.hpp"

namespace {
// Options whose features come with later parts of the game.
void WarnUnavailable(const GameOptions& o) {
    auto say = [](const char* option) { std::cerr << "bricklands: " << option << " is not available yet\n"; };
    if (!o.dialog.empty()) say("--dialog");
    if (!o.server.empty()) say("--server");
    if (!o.replay.empty()) say("--replay");
    if (!o.record.empty()) say("--record");
    if (!o.screenshot.empty()) say("--screenshot");
    if (o.verifyLevels) say("--verify-levels");
}
}  // namespace

int RunGame(const GameOptions& options) {
    engine::LogLevel level = engine::LogLevel::Info;
    if (!engine::Log::ParseLevel(options.logLevel, level)) {
        std::cerr << "bricklands: unknown log level \"" << options.logLevel << "\"\n";
        return 2;
    }
    engine::Log::SetLevel(level);
    WarnUnavailable(options);
    engine::Platform::SetDevelopmentBuild(options.dev);
    engine::Platform::SetHeadless(options.headless);
    engine::Platform::SetForceOffline(options.offline);
    engine::Prefs::Open(options.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(options.dataDir));
    RegisterGameComponents();

    engine::Runtime runtime;
    if (options.level > 0) GameManager::selectedLevel = options.level;
    runtime.scenes().LoadSceneAsync(options.scene);

    const bool paced = !options.headless || options.realtime;
    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(engine::Runtime::FIXED_DELTA));
    auto next = Clock::now();
    long long frames = 0;
    while (!runtime.QuitRequested() && (options.frames < 0 || frames < options.frames)) {
        runtime.Step();
        ++frames;
        if (paced) {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    engine::Log::Info("Stopped after " + std::to_string(frames) + " frames");
    return 0;
}
