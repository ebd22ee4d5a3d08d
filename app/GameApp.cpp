#include "app/GameApp.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/DialogByName.hpp"
#include "app/LevelOverview.hpp"
#include "app/LevelVerifier.hpp"
#include "app/LevelRun.hpp"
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
#include "game/ui/DialogService.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/ScreenAdPresenter.hpp"
#include "game/session/GameManager.hpp"

namespace {
// A replay is over when its attempt has ended, or when the attempt has not ended GRACE_FRAMES
// after the last recorded frame.
bool ReplayOver(const engine::InputRecording& replay, long long frames) {
    return LevelRun::SessionEnd() != LevelRun::End::NONE || frames >= replay.frames + LevelRun::GRACE_FRAMES;
}

// Prints how the replayed attempt ended; an attempt that did not end ran out of time. The exit
// code: 0 for a win, 1 otherwise.
int ReportReplay(int level, LevelRun::Result result) {
    if (result.end == LevelRun::End::NONE) result.end = LevelRun::End::TIMEOUT;
    std::cout << LevelRun::ResultLine(level, result) << std::endl;
    return result.end == LevelRun::End::WIN ? 0 : 1;
}

// Headless, a replay plays in the same simulation as the level check and the replay planner.
int PlayReplayHeadless(const engine::InputRecording& replay, long long frameCap) {
    LevelRun run(replay.level, replay.seed, &replay);
    while (!ReplayOver(replay, run.frames()) && (frameCap < 0 || run.frames() < frameCap)) run.Step();
    return ReportReplay(replay.level, run.result());
}

// In a window a replay's end is there to be watched: the window stays until the end-of-level
// dialog (the level reward or level complete, or the game over) has shown this long, and at most
// the second figure after the attempt ended.
constexpr long long REPLAY_DIALOG_FRAMES = 2 * 60;
constexpr long long REPLAY_ENDING_MAX_FRAMES = 20 * 60;

// Keeps the pointer mapping of the event pump in step with the window's letterbox.
void MapScreen(engine::Renderer& renderer) {
    engine::ScreenMapping::Set([&renderer](engine::Vec2 p) { return renderer.WindowToScreen(p); },
                               renderer.WindowSize());
}
// Reads the replay asked for: it must be whole and of the level asked for. Nothing when there is
// none or it cannot be played (the reason printed, exit code 2).
bool LoadReplay(const GameOptions& options, std::optional<engine::InputRecording>& replay) {
    if (options.replay.empty()) return true;
    std::string error;
    replay = engine::InputRecording::Load(options.replay, error);
    if (!replay) {
        std::cerr << "bricklands: replay " << options.replay << ": " << error << "\n";
        return false;
    }
    if (options.level != 0 && replay->level != options.level) {
        std::cerr << "bricklands: replay " << options.replay << " is of level " << replay->level << ", not "
                  << options.level << "\n";
        replay.reset();
        return false;
    }
    return true;
}
}  // namespace

struct GameApp::Impl {
    explicit Impl(const GameOptions& o) : options(o) {}

    void ListenToWindow();
    // The replay and the watching of its ending are over.
    bool ReplayDone();

    GameOptions options;
    int exitCode = 0;
    bool opened = false;
    bool stepped = false;
    std::optional<engine::InputRecording> replay;
    std::optional<engine::InputRecording> recorded;  // an attempt recorded to its end
    int playedLevel = 0;
    long long frames = 0;
    // How the replayed attempt stood on the frame it was over, and (in a window) the frame its
    // ending has been watched to.
    std::optional<LevelRun::Result> replayResult;
    long long endingShownAt = -1;
    // Declared in the order they are made; destroyed in reverse.
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::PhysicsWorld> physics;  // trigger contacts and the character mover's world
    engine::Renderer renderer;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::SdlInputSystem> input;
    std::unique_ptr<engine::InputPlayer> player;
    std::unique_ptr<engine::InputRecorder> recorder;
    std::unique_ptr<engine::EventSystem> uiEvents;
    bool audioOpen = false;
};

// The window's own keys and events: resizing keeps the pointer mapping true, F11 toggles full
// screen, and a focused text field takes Backspace and Return.
void GameApp::Impl::ListenToWindow() {
    engine::Renderer& window = renderer;
    input->SetEventListener([&window](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MapScreen(window);
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (e.key.keysym.sym == SDLK_F11) {
            window.ToggleFullscreen();
            MapScreen(window);
        } else if (engine::InputField::Focused()) {
            if (e.key.keysym.sym == SDLK_BACKSPACE) engine::InputField::Backspace();
            if (e.key.keysym.sym == SDLK_RETURN) engine::InputField::Submit();
        }
    });
}

bool GameApp::Impl::ReplayDone() {
    if (!replay) return false;
    if (!replayResult) {
        if (!ReplayOver(*replay, frames)) return false;
        replayResult = LevelRun::SessionResult(frames);
    }
    // An attempt that did not end has no ending to watch.
    const bool windowed = render && !renderer.IsHeadless();
    if (!windowed || replayResult->end == LevelRun::End::NONE) return true;
    if (endingShownAt < 0) {
        const DialogService* dialogs = DialogService::Instance();
        if (dialogs && dialogs->ShowingDialog()) endingShownAt = frames + REPLAY_DIALOG_FRAMES;
    }
    return (endingShownAt >= 0 && frames >= endingShownAt) || frames >= replayResult->frames + REPLAY_ENDING_MAX_FRAMES;
}

GameApp::GameApp(const GameOptions& options) : impl_(std::make_unique<Impl>(options)) {}

GameApp::~GameApp() {
    if (impl_->opened) Close();
}

bool GameApp::Open() {
    Impl& m = *impl_;
    const GameOptions& options = m.options;
    if (!options.dialog.empty() && !DialogByName::Make(options.dialog)) {
        std::cerr << "bricklands: no dialog named \"" << options.dialog << "\"; there are:";
        for (const std::string& name : DialogByName::Names()) std::cerr << " " << name;
        std::cerr << "\n";
        m.exitCode = 2;
        return false;
    }
    if (!LoadReplay(options, m.replay)) {
        m.exitCode = 2;
        return false;
    }
    engine::Platform::SetDevelopmentBuild(options.dev);
    engine::Platform::SetHeadless(options.headless);
    // An attempt plays the same way again only without a server, whose answers come when they come.
    const bool attempt = !options.replay.empty() || !options.record.empty();
    engine::Platform::SetForceOffline(options.offline || attempt);
    m.playedLevel = m.replay ? m.replay->level : options.level;
    // A recording keeps the run's seed.
    const std::uint64_t seed = m.replay         ? m.replay->seed
                               : options.seed ? *options.seed
                                              : static_cast<std::uint64_t>(AppUtils::CurrentTimeMiliseconds());
    AppUtils::Seed(seed);
    // Recorded and replayed attempts start from a fresh player kept in memory (no boosters in
    // stock, no progress), as the level check plays them, so they play alike anywhere and never
    // touch a saved player.
    const std::filesystem::path dataDir = attempt                   ? std::filesystem::path()
                                          : !options.dataDir.empty() ? std::filesystem::path(options.dataDir)
                                                                     : engine::DefaultDataDir();
    engine::Prefs::Open(dataDir);
    RegisterGameComponents();
    if (!options.server.empty()) ConnectionManager::SetServerUrl(options.server);

    m.runtime = std::make_unique<engine::Runtime>();
    m.physics = std::make_unique<engine::PhysicsWorld>();
    m.runtime->AddSystem(m.physics.get());
    // A window, or headless an off-screen frame when a picture was asked for.
    if (!options.headless || !options.screenshot.empty()) {
        engine::RendererSettings settings;
        settings.headless = options.headless;
        if (m.renderer.Open(settings)) m.render = std::make_unique<engine::RenderSystem>(*m.runtime, m.renderer);
    }
    const bool windowed = m.render && !m.renderer.IsHeadless();
    if (windowed) {
        MapScreen(m.renderer);
        // The player's key bindings, also while an attempt is recorded.
        const std::filesystem::path bindings =
            !options.dataDir.empty() ? std::filesystem::path(options.dataDir) : engine::DefaultDataDir();
        m.input = std::make_unique<engine::SdlInputSystem>(*m.runtime, engine::InputBindings::LoadOrCreate(bindings));
        engine::SdlInputSystem::SetTextHandler([](std::string_view utf8) { engine::InputField::TypeText(utf8); });
        m.ListenToWindow();
    }
    if (m.replay) m.player = std::make_unique<engine::InputPlayer>(*m.runtime, *m.replay);
    if (!options.record.empty()) m.recorder = std::make_unique<engine::InputRecorder>(*m.runtime, m.playedLevel, seed);
    // After the input sources, so that the interface sees the pointer events of the same frame.
    m.uiEvents = std::make_unique<engine::EventSystem>(*m.runtime);
    // With a window the stand-in ads play on screen, where the player can close them.
    if (windowed) AdPresenter::Use(std::make_unique<ScreenAdPresenter>());
    engine::AudioSystem::Open();
    m.audioOpen = true;

    if (m.playedLevel > 0) GameManager::selectedLevel = m.playedLevel;
    m.runtime->scenes().LoadSceneAsync(options.scene);
    m.opened = true;
    return true;
}

bool GameApp::Step() {
    Impl& m = *impl_;
    const GameOptions& options = m.options;
    m.stepped = false;
    if (!m.opened || m.runtime->QuitRequested() || (options.frames >= 0 && m.frames >= options.frames) || m.ReplayDone()) {
        return false;
    }
    if (m.input && m.input->minimised()) {
        // In the background the game holds still, as a phone's game does.
        m.input->PumpEvents();
        return true;
    }
    const bool last = options.frames >= 0 && m.frames + 1 == options.frames;
    if (last && m.render && !options.screenshot.empty()) m.render->RequestScreenshot(options.screenshot);
    m.runtime->Step();
    m.stepped = true;
    // The asked-for dialog opens over the first scene once it is there.
    if (m.frames == 0 && !options.dialog.empty()) DialogByName::Make(options.dialog)->Show();
    ++m.frames;
    // The recording ends with the attempt; headless there is nothing more to play.
    if (m.recorder && LevelRun::SessionEnd() != LevelRun::End::NONE) {
        m.recorded = m.recorder->recording();
        m.recorder.reset();
        if (options.headless) return false;
    }
    return true;
}

bool GameApp::stepped() const { return impl_->stepped; }

int GameApp::Close() {
    Impl& m = *impl_;
    if (!m.opened) return m.exitCode;
    m.opened = false;
    const GameOptions& options = m.options;
    if (m.render && !options.screenshot.empty() && options.frames < 0) {
        m.render->RequestScreenshot(options.screenshot);
        m.runtime->Step();
    }
    engine::Log::Info("Stopped after " + std::to_string(m.frames) + " frames");
    if (m.recorder) m.recorded = m.recorder->recording();
    if (m.recorded && !m.recorded->Save(options.record)) {
        std::cerr << "bricklands: cannot write the recording " << options.record << "\n";
    }
    if (m.audioOpen) engine::AudioSystem::Close();
    m.audioOpen = false;
    m.exitCode = m.replay ? ReportReplay(m.playedLevel, m.replayResult.value_or(LevelRun::SessionResult(m.frames))) : 0;
    // Taken down in the reverse order of their making; the scene's objects go last, with the runtime.
    m.uiEvents.reset();
    m.recorder.reset();
    m.player.reset();
    m.input.reset();
    m.render.reset();
    m.renderer.Close();
    m.runtime->RemoveSystem(m.physics.get());
    m.physics.reset();
    m.runtime.reset();
    return m.exitCode;
}

int GameApp::exitCode() const { return impl_->exitCode; }
engine::Runtime& GameApp::runtime() { return *impl_->runtime; }
long long GameApp::frames() const { return impl_->frames; }
bool GameApp::paced() const { return !impl_->options.headless || impl_->options.realtime; }

namespace {
// The game on its first scene, at 60 frames a second when paced.
int RunScenes(const GameOptions& options) {
    GameApp app(options);
    if (!app.Open()) return app.exitCode();
    using Clock = std::chrono::steady_clock;
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine::Runtime::FIXED_DELTA));
    auto next = Clock::now();
    while (app.Step()) {
        if (!app.stepped()) {
            std::this_thread::sleep_for(frameTime);
            next = Clock::now();
        } else if (app.paced()) {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    return app.Close();
}
}  // namespace

int RunGame(const GameOptions& options) {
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
    if (!options.replay.empty() && options.headless && options.screenshot.empty()) {
        std::optional<engine::InputRecording> replay;
        if (!LoadReplay(options, replay)) return 2;
        return PlayReplayHeadless(*replay, options.frames);
    }
    return RunScenes(options);
}
