#include "app/GameApp.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/DataFolderLock.hpp"
#include "app/DialogByName.hpp"
#include "app/LevelOverview.hpp"
#include "app/LevelVerifier.hpp"
#include "app/LevelRun.hpp"
#include "app/QuitSignals.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/ScreenMapping.hpp"
#include "engine/input/SdlInputSystem.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "game/GameComponents.hpp"
#include "game/ui/AbstractDialogData.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/ScreenAdPresenter.hpp"
#include "game/ui/SaveProblemNotice.hpp"
#include "game/session/GameManager.hpp"

namespace {
// A replay is over when its attempt has ended, or when the attempt has not ended GRACE_FRAMES
// after the last recorded frame.
bool ReplayOver(const engine::InputRecording& replay, long long frames) {
    return LevelRun::SessionEnd() != LevelRun::End::NONE || frames >= replay.frames + LevelRun::GRACE_FRAMES;
}

// Prints how the replayed attempt ended; an attempt that did not end ran out of time. The exit
// code: 0 for a win, 1 otherwise.
int ReportReplay(int level, long long frames) {
    LevelRun::Result result = LevelRun::SessionResult(frames);
    if (result.end == LevelRun::End::NONE) result.end = LevelRun::End::TIMEOUT;
    std::cout << LevelRun::ResultLine(level, result) << std::endl;
    return result.end == LevelRun::End::WIN ? 0 : 1;
}

// Headless, a replay plays in the same simulation as the level check and the replay planner.
int PlayReplayHeadless(const engine::InputRecording& replay, long long frameCap) {
    LevelRun run(replay.level, replay.seed, &replay);
    while (!ReplayOver(replay, run.frames()) && (frameCap < 0 || run.frames() < frameCap) && !QuitSignals::Received()) {
        run.Step();
    }
    return ReportReplay(replay.level, run.frames());
}

// Keeps the pointer mapping of the event pump in step with the window's letterbox.
void MapScreen(engine::Renderer& renderer) {
    engine::ScreenMapping::Set([&renderer](engine::Vec2 p) { return renderer.WindowToScreen(p); },
                               renderer.WindowSize());
}
}  // namespace

int RunGame(const GameOptions& options) {
    QuitSignals::Install();
    engine::LogLevel level = options.verifyLevels ? engine::LogLevel::Error : engine::LogLevel::Info;
    if (!options.logLevel.empty() && !engine::Log::ParseLevel(options.logLevel, level)) {
        std::cerr << "bricklands: unknown log level \"" << options.logLevel << "\"\n";
        return 2;
    }
    engine::Log::SetLevel(level);
    if (!options.levelOverview.empty()) {
        if (options.level < 1) {
            std::cerr << "bricklands: --level-overview needs --level N\n";
            return 2;
        }
        return LevelOverview::Write(options.level, options.levelOverview) ? 0 : 1;
    }
    if (options.verifyLevels) {
        const int parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        return LevelVerifier::Run(options.replays, 1, Constant::MAX_LEVEL, parallel, std::cout) == 0 ? 0 : 1;
    }
    if (!options.dialog.empty() && !DialogByName::Make(options.dialog)) {
        std::cerr << "bricklands: no dialog named \"" << options.dialog << "\"; there are:";
        for (const std::string& name : DialogByName::Names()) std::cerr << " " << name;
        std::cerr << "\n";
        return 2;
    }
    engine::Platform::SetDevelopmentBuild(options.dev);
    engine::Platform::SetHeadless(options.headless);
    // An attempt plays the same way again only without a server, whose answers come when they come.
    const bool attempt = !options.replay.empty() || !options.record.empty();
    engine::Platform::SetForceOffline(options.offline || attempt);
    // A replay must be of the level asked for, and whole; a recording keeps the run's seed.
    std::optional<engine::InputRecording> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = engine::InputRecording::Load(options.replay, error);
        if (!replay) {
            std::cerr << "bricklands: replay " << options.replay << ": " << error << "\n";
            return 2;
        }
        if (replay->level < 1 || replay->level > Constant::MAX_LEVEL) {
            std::cerr << "bricklands: replay " << options.replay << " is of level " << replay->level
                      << ", which the game does not have (1 to " << Constant::MAX_LEVEL << ")\n";
            return 2;
        }
        if (options.level != 0 && replay->level != options.level) {
            std::cerr << "bricklands: replay " << options.replay << " is of level " << replay->level << ", not "
                      << options.level << "\n";
            return 2;
        }
    }
    if (replay && options.headless && options.screenshot.empty()) return PlayReplayHeadless(*replay, options.frames);
    const int playedLevel = replay ? replay->level : options.level;
    const std::uint64_t seed = replay          ? replay->seed
                               : options.seed ? *options.seed
                                              : static_cast<std::uint64_t>(AppUtils::CurrentTimeMiliseconds());
    AppUtils::Seed(seed);
    // Recorded and replayed attempts start from a fresh player kept in memory (no boosters in
    // stock, no progress), as the level check plays them, so they play alike anywhere and never
    // touch a saved player.
    const std::filesystem::path dataDir = attempt                   ? std::filesystem::path()
                                          : !options.dataDir.empty() ? std::filesystem::path(options.dataDir)
                                                                     : engine::DefaultDataDir();
    // One game per data folder: a second would write its stale copy of the player over the first's.
    std::unique_ptr<DataFolderLock> dataLock;
    if (!dataDir.empty()) {
        std::string error;
        dataLock = DataFolderLock::Take(dataDir, error);
        if (!dataLock) {
            std::cerr << "bricklands: " << error << "\n";
            return 3;
        }
    }
    engine::Prefs::Open(dataDir);
    // Whatever ends the run, what is still being saved reaches the file before the folder is let go.
    struct ClosePrefs {
        ~ClosePrefs() { engine::Prefs::Close(); }
    } closePrefs;
    RegisterGameComponents();
    if (!options.server.empty()) ConnectionManager::SetServerUrl(options.server);

    engine::Runtime runtime;
    SaveProblemNotice::Listen(runtime);
    struct StopNotice {
        ~StopNotice() { SaveProblemNotice::StopListening(); }
    } stopNotice;
    // The world of trigger contacts and of the character mover the level's objects move with.
    engine::PhysicsWorld physics;
    runtime.AddSystem(&physics);
    struct DetachPhysics {
        engine::Runtime& runtime;
        engine::PhysicsWorld& physics;
        ~DetachPhysics() { runtime.RemoveSystem(&physics); }
    } detachPhysics{runtime, physics};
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
        // The player's key bindings, also while an attempt is recorded.
        const std::filesystem::path bindings =
            !options.dataDir.empty() ? std::filesystem::path(options.dataDir) : engine::DefaultDataDir();
        input = std::make_unique<engine::SdlInputSystem>(runtime, engine::InputBindings::LoadOrCreate(bindings));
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
    while (!runtime.QuitRequested() && (options.frames < 0 || frames < options.frames) &&
           !(replay && ReplayOver(*replay, frames))) {
        if (QuitSignals::Received()) {
            engine::Log::Info("Quitting on a signal");
            runtime.RequestQuit();
            break;
        }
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
        // The recording ends with the attempt; headless there is nothing more to play.
        if (recorder && LevelRun::SessionEnd() != LevelRun::End::NONE) {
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
    return replay ? ReportReplay(playedLevel, frames) : 0;
}
