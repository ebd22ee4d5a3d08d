#include "app/GameApp.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/AttemptResult.hpp"
#include "app/DialogByName.hpp"
#include "app/ScratchDataDir.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/ScreenMapping.hpp"
#include "engine/input/SdlInputSystem.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "game/GameComponents.hpp"
#include "game/ui/AbstractDialogData.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/ScreenAdPresenter.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

namespace {
// Options whose features come with later parts of the game.
void WarnUnavailable(const GameOptions& o) {
    auto say = [](const char* option) { std::cerr << "bricklands: " << option << " is not available yet\n"; };
    if (o.verifyLevels) say("--verify-levels");
}

// After a replay's last input the game runs on this long for the attempt to end (a jump still
// in the air, the hero's fall after a hit) before the replay counts as unfinished.
constexpr long long REPLAY_GRACE_FRAMES = 5 * 60;

// The end of the running attempt, once the session has reached it.
std::optional<AttemptResult> AttemptEnd(long long frames) {
    const GameScene* session = GameManager::game.Get();
    return session ? AttemptResult::Ended(*session, frames) : std::nullopt;
}

// Keeps the pointer mapping of the event pump in step with the window's letterbox.
void MapScreen(engine::Renderer& renderer) {
    engine::ScreenMapping::Set([&renderer](engine::Vec2 p) { return renderer.WindowToScreen(p); },
                               renderer.WindowSize());
}
}  // namespace

int RunGame(const GameOptions& options) {
    engine::LogLevel level = engine::LogLevel::Info;
    if (!engine::Log::ParseLevel(options.logLevel, level)) {
        std::cerr << "bricklands: unknown log level \"" << options.logLevel << "\"\n";
        return 2;
    }
    engine::Log::SetLevel(level);
    if (!options.dialog.empty() && !DialogByName::Make(options.dialog)) {
        std::cerr << "bricklands: no dialog named \"" << options.dialog << "\"; there are:";
        for (const std::string& name : DialogByName::Names()) std::cerr << " " << name;
        std::cerr << "\n";
        return 2;
    }
    WarnUnavailable(options);
    engine::Platform::SetDevelopmentBuild(options.dev);
    engine::Platform::SetHeadless(options.headless);
    // A replay plays the same way only without a server, whose answers come when they come.
    engine::Platform::SetForceOffline(options.offline || !options.replay.empty());
    // A replay must be of the level asked for, and whole; a recording keeps the run's seed.
    std::optional<engine::InputRecording> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = engine::InputRecording::Load(options.replay, error);
        if (!replay) {
            std::cerr << "bricklands: replay " << options.replay << ": " << error << "\n";
            return 2;
        }
        if (options.level != 0 && replay->level != options.level) {
            std::cerr << "bricklands: replay " << options.replay << " is of level " << replay->level << ", not "
                      << options.level << "\n";
            return 2;
        }
    }
    const int playedLevel = replay ? replay->level : options.level;
    const std::uint64_t seed = replay          ? replay->seed
                               : options.seed ? *options.seed
                                              : static_cast<std::uint64_t>(AppUtils::CurrentTimeMiliseconds());
    AppUtils::Seed(seed);
    // Recorded and replayed attempts start from a fresh player (no boosters in stock, no progress),
    // so they play alike anywhere and never spend or change the player's own save.
    std::optional<ScratchDataDir> scratch;
    if (options.dataDir.empty() && (replay || !options.record.empty())) {
        scratch.emplace();
        if (scratch->path().empty()) {
            std::cerr << "bricklands: cannot make a fresh data folder for the attempt; give one with --data-dir\n";
            return 2;
        }
    }
    const std::filesystem::path dataDir = !options.dataDir.empty() ? std::filesystem::path(options.dataDir)
                                          : scratch                 ? scratch->path()
                                                                    : engine::DefaultDataDir();
    engine::Prefs::Open(dataDir);
    RegisterGameComponents();
    if (!options.server.empty()) ConnectionManager::SetServerUrl(options.server);

    engine::Runtime runtime;
    // A window, or headless an off-screen frame when a picture was asked for.
    engine::Renderer renderer;
    std::unique_ptr<engine::RenderSystem> render;
    if (!options.headless || !options.screenshot.empty()) {
        engine::RendererSettings settings;
        settings.headless = options.headless;
        if (renderer.Open(settings)) render = std::make_unique<engine::RenderSystem>(runtime, renderer);
    }
    std::unique_ptr<engine::SdlInputSystem> input;
    if (render && !renderer.IsHeadless()) {
        MapScreen(renderer);
        input = std::make_unique<engine::SdlInputSystem>(runtime, engine::InputBindings::LoadOrCreate(options.dataDir.empty() ? engine::DefaultDataDir() : dataDir));
        engine::SdlInputSystem::SetTextHandler([](std::string_view utf8) { engine::InputField::TypeText(utf8); });
        input->SetEventListener([&renderer](const SDL_Event& e) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MapScreen(renderer);
            if (e.type != SDL_KEYDOWN || e.key.repeat) return;
            if (e.key.keysym.sym == SDLK_F11) {
                renderer.ToggleFullscreen();
                MapScreen(renderer);
            } else if (engine::InputField::Focused()) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) engine::InputField::Backspace();
                if (e.key.keysym.sym == SDLK_RETURN) engine::InputField::Submit();
            }
        });
    }
    std::unique_ptr<engine::InputPlayer> player;
    if (replay) player = std::make_unique<engine::InputPlayer>(runtime, *replay);
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!options.record.empty()) recorder = std::make_unique<engine::InputRecorder>(runtime, playedLevel, seed);
    std::optional<engine::InputRecording> recorded;  // an attempt recorded to its end
    engine::EventSystem uiEvents(runtime);
    // With a window the stand-in ads play on screen, where the player can close them.
    if (render && !renderer.IsHeadless()) AdPresenter::Use(std::make_unique<ScreenAdPresenter>());
    engine::AudioSystem::Open();

    if (playedLevel > 0) GameManager::selectedLevel = playedLevel;
    runtime.scenes().LoadSceneAsync(options.scene);

    const bool paced = !options.headless || options.realtime;
    using Clock = std::chrono::steady_clock;
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine::Runtime::FIXED_DELTA));
    auto next = Clock::now();
    long long frames = 0;
    long long inputsEndedAt = -1;
    std::optional<AttemptResult> result;
    while (!runtime.QuitRequested() && (options.frames < 0 || frames < options.frames) && !result) {
        if (input && input->minimised()) {
            // In the background the game holds still, as a phone's game does.
            input->PumpEvents();
            std::this_thread::sleep_for(frameTime);
            next = Clock::now();
            continue;
        }
        const bool last = options.frames >= 0 && frames + 1 == options.frames;
        if (last && render && !options.screenshot.empty()) render->RequestScreenshot(options.screenshot);
        runtime.Step();
        // The asked-for dialog opens over the first scene once it is there.
        if (frames == 0 && !options.dialog.empty()) DialogByName::Make(options.dialog)->Show();
        ++frames;
        if (player) {
            result = AttemptEnd(frames);
            if (!result && player->finished()) {
                if (inputsEndedAt < 0) inputsEndedAt = frames;
                if (frames - inputsEndedAt >= REPLAY_GRACE_FRAMES) {
                    result = AttemptResult::Unfinished(GameManager::game.Get(), playedLevel, frames);
                }
            }
        }
        // The recording ends with the attempt; headless there is nothing more to play.
        if (recorder && AttemptEnd(frames)) {
            recorded = recorder->recording();
            recorder.reset();
            if (options.headless) break;
        }
        if (paced) {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    if (render && !options.screenshot.empty() && options.frames < 0) {
        render->RequestScreenshot(options.screenshot);
        runtime.Step();
    }
    engine::Log::Info("Stopped after " + std::to_string(frames) + " frames");
    if (recorder) recorded = recorder->recording();
    if (recorded && !recorded->Save(options.record)) {
        std::cerr << "bricklands: cannot write the recording " << options.record << "\n";
    }
    engine::AudioSystem::Close();
    if (!player) return 0;
    if (!result) result = AttemptResult::Unfinished(GameManager::game.Get(), playedLevel, frames);
    std::cout << result->Line() << std::endl;
    return result->end == AttemptResult::End::WIN ? 0 : 1;
}
