#include "app/GameApp.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/CountSignal.hpp"
#include "app/DataFolderLock.hpp"
#include "app/DialogByName.hpp"
#include "app/FramePacer.hpp"
#include "app/LevelOverview.hpp"
#include "app/LevelVerifier.hpp"
#include "app/LevelRun.hpp"
#include "app/QuitSignals.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputSettings.hpp"
#include "engine/input/ScreenMapping.hpp"
#include "engine/input/SdlInputSystem.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/UserFolders.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/InputField.hpp"
#include "game/GameComponents.hpp"
#include "game/data/GameManager.hpp"
#include "game/data/GameSettings.hpp"
#include "game/ui/AbstractDialogData.hpp"
#include "game/ui/DialogService.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/ScreenAdPresenter.hpp"
#include "game/ui/LanguageSetting.hpp"
#include "game/ui/SaveProblemNotice.hpp"
#include "game/ui/DialogActions.hpp"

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
    LevelRun run(replay);
    while (!ReplayOver(replay, run.frames()) && (frameCap < 0 || run.frames() < frameCap) && !QuitSignals::Received()) {
        run.Step();
    }
    return ReportReplay(replay.level, run.result());
}

// In a window a replay's end is there to be watched: the window stays until the end-of-level
// dialog (the level reward or level complete, or the game over) has shown this long, and at most
// the second figure after the attempt ended.
constexpr long long REPLAY_DIALOG_FRAMES = 2 * 60;
constexpr long long REPLAY_ENDING_MAX_FRAMES = 20 * 60;

// Displays at up to this rate (a 60 Hz one that reports 61) draw once per step; faster ones
// draw between the steps.
constexpr int STEP_RATE_DISPLAY_MAX = 65;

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
    if (replay->level < 1 || replay->level > Constant::MAX_LEVEL) {
        std::cerr << "bricklands: replay " << options.replay << " is of level " << replay->level
                  << ", which the game does not have (1 to " << Constant::MAX_LEVEL << ")\n";
        replay.reset();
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
// The files every run reads first; without them the game cannot show anything.
std::vector<std::string> FirstAssets(const GameOptions& options) {
    std::vector<std::string> files{"sprites/atlas.json", "fonts/pixel.json", "scenes/" + options.scene + ".json"};
    if (options.level > 0) files.push_back("levels/Level" + std::to_string(options.level) + ".tmj");
    return files;
}

// screenshots/bricklands-YYYYMMDD-HHMMSS.png in the data folder, by the local time; a second
// picture in the same second gets "-2", "-3", ... rather than replacing the first.
std::filesystem::path ScreenshotFile(const std::filesystem::path& dataDir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = dataDir / "screenshots";
    std::filesystem::path file = folder / ("bricklands-" + std::string(stamp) + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec); ++n) {
        file = folder / ("bricklands-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return file;
}
}  // namespace

struct GameApp::Impl {
    explicit Impl(const GameOptions& o) : options(o) {}

    void ListenToWindow();
    void TakeScreenshot();
    // The replay and the watching of its ending are over.
    bool ReplayDone();
    // "N frames", and in a window how many of them were drawn.
    std::string FrameCounts() const;

    GameOptions options;
    engine::UserFolders folders;
    bool screenshotAsked = false;  // F12, taken on the next frame
    int exitCode = 0;
    bool opened = false;
    bool stepped = false;
    std::optional<engine::InputRecording> replay;
    std::optional<engine::InputRecording> recorded;  // an attempt recorded to its end
    int playedLevel = 0;
    std::unique_ptr<DataFolderLock> dataLock;
    long long frames = 0;
    int drawRate = 0;  // frames drawn a second between steps; 0: one per step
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
    std::unique_ptr<engine::FocusNavigator> focus;
    bool audioOpen = false;
};

// The window's own keys and events: resizing keeps the pointer mapping true, F11 toggles full
// screen, F12 saves a screenshot, and a focused text field takes Backspace and Return.
void GameApp::Impl::ListenToWindow() {
    engine::Renderer& window = renderer;
    input->SetEventListener([this, &window](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MapScreen(window);
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (e.key.keysym.sym == SDLK_F11) {
            GameSettings::SetFullscreen(!window.IsFullscreen());  // kept for the next run, as in the settings
            MapScreen(window);
        } else if (e.key.keysym.sym == SDLK_F12) {
            screenshotAsked = true;
        } else if (engine::InputField::Focused()) {
            if (e.key.keysym.sym == SDLK_BACKSPACE) engine::InputField::Backspace();
            if (e.key.keysym.sym == SDLK_RETURN) engine::InputField::Submit();
        }
    });
}

// The picture is the frame drawn next, without the toast that then tells where it went.
void GameApp::Impl::TakeScreenshot() {
    screenshotAsked = false;
    const std::filesystem::path file = ScreenshotFile(folders.data);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    render->RequestScreenshot(file, [file](bool written) {
        if (written) {
            DialogActions::ShowToast("Screenshot saved: " + file.filename().string(), 2);
        } else {
            DialogActions::ShowToast("Cannot save the screenshot", 2);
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

std::string GameApp::Impl::FrameCounts() const {
    std::string counts = std::to_string(frames) + " frames";
    if (render && !renderer.IsHeadless())
        counts += " (" + std::to_string(render->framesDrawn()) + " drawn, " + std::to_string(renderer.framesKept()) +
                  " still frames not drawn again)";
    return counts;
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
    m.folders = engine::UserFolders::Find(options.dataDir);
    const std::filesystem::path dataDir = attempt ? std::filesystem::path() : m.folders.data;
    // One game per data folder: a second would write its stale copy of the player over the first's.
    if (!dataDir.empty()) {
        std::string error;
        m.dataLock = DataFolderLock::Take(dataDir, error);
        if (!m.dataLock) {
            std::cerr << "bricklands: " << error << "\n";
            m.exitCode = 3;
            return false;
        }
    }
    engine::Prefs::Open(dataDir);
    LanguageSetting::Apply(options.language);
    GameSettings::Apply();
    RegisterGameComponents();

    m.runtime = std::make_unique<engine::Runtime>();
    // What the run keeps across scenes is its runtime's: the server, the hero's feel.
    if (!options.server.empty()) ConnectionManager::SetServerUrl(options.server);
    // A replay plays with the feel it was recorded with; a recording keeps the one it starts with.
    if (m.replay) HeroFeel::SetForRun(HeroFeel::FromRecorded(m.replay->feel));
    else if (!options.record.empty()) HeroFeel::SetForRun(HeroFeel::Stored());
    SaveProblemNotice::Listen(*m.runtime);
    m.physics = std::make_unique<engine::PhysicsWorld>();
    m.runtime->AddSystem(m.physics.get());
    // A window, or headless an off-screen frame when a picture was asked for.
    if (!options.headless || !options.screenshot.empty()) {
        engine::RendererSettings settings;
        settings.headless = options.headless;
        settings.title = "Bricklands";
        settings.icon = "icons/bricklands-64.png";
        // The player's last choice, unless the command line names one for this run.
        settings.fullscreen = options.fullscreen.value_or(GameSettings::Fullscreen());
        if (!m.renderer.Open(settings)) {
            if (options.headless) std::cerr << "bricklands: cannot make the picture's frame: " << m.renderer.openError() << "\n";
            else std::cerr << "bricklands: cannot open a window: " << m.renderer.openError() << " (--headless runs without one)\n";
            m.exitCode = 1;
            return false;
        }
        m.render = std::make_unique<engine::RenderSystem>(*m.runtime, m.renderer);
    }
    const bool windowed = m.render && !m.renderer.IsHeadless();
    if (windowed) {
        MapScreen(m.renderer);
        // The player's key bindings, also while an attempt is recorded.
        engine::InputSettings::Open(m.folders.ConfigFolderFor(engine::InputBindings::FILE_NAME));
        m.input = std::make_unique<engine::SdlInputSystem>(*m.runtime, engine::InputSettings::Bindings());
        engine::SdlInputSystem::SetTextHandler([](std::string_view utf8) { engine::InputField::TypeText(utf8); });
        m.ListenToWindow();
        const int refresh = options.refreshRate > 0 ? options.refreshRate : m.renderer.DisplayRefreshRate();
        if (refresh > STEP_RATE_DISPLAY_MAX) {
            m.drawRate = refresh;
            m.render->DrawBetweenSteps(true);
            engine::Log::Info("Drawing " + std::to_string(refresh) + " frames a second, between the game's steps");
        }
    }
    if (m.replay) m.player = std::make_unique<engine::InputPlayer>(*m.runtime, *m.replay);
    if (!options.record.empty()) m.recorder = std::make_unique<engine::InputRecorder>(*m.runtime, m.playedLevel, seed);
    // After the input sources, so that the interface sees the pointer events of the same frame.
    m.uiEvents = std::make_unique<engine::EventSystem>(*m.runtime);
    // The keys work the screens and dialogs; a replay's keys are the hero's alone.
    if (!m.replay) m.focus = std::make_unique<engine::FocusNavigator>(*m.runtime);
    // With a window the stand-in ads play on screen, where the player can close them.
    if (windowed) AdPresenter::Use(std::make_unique<ScreenAdPresenter>());
    engine::AudioSystem::Open();
    m.audioOpen = true;

    if (m.playedLevel > 0) GameManager::Get().selectedLevel = m.playedLevel;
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
    if (QuitSignals::Received()) {
        engine::Log::Info("Quitting on a signal");
        m.runtime->RequestQuit();
        return false;
    }
    if (m.input && m.input->minimised()) {
        // In the background the game holds still, as a phone's game does.
        m.input->PumpEvents();
        return true;
    }
    const bool last = options.frames >= 0 && m.frames + 1 == options.frames;
    if (last && m.render && !options.screenshot.empty()) m.render->RequestScreenshot(options.screenshot);
    else if (m.screenshotAsked && m.render) m.TakeScreenshot();
    m.runtime->Step();
    m.stepped = true;
    // The asked-for dialog opens over the first scene once it is there.
    if (m.frames == 0 && !options.dialog.empty()) DialogByName::Make(options.dialog)->Show();
    ++m.frames;
    if (CountSignal::Take()) engine::Log::Info("Running: " + m.FrameCounts());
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
    engine::Log::Info("Stopped after " + m.FrameCounts());
    if (m.recorder) m.recorded = m.recorder->recording();
    if (m.recorded) m.recorded->feel = HeroFeel::Current().ToRecorded();
    if (m.recorded && !m.recorded->Save(options.record)) {
        std::cerr << "bricklands: cannot write the recording " << options.record << "\n";
    }
    if (m.audioOpen) engine::AudioSystem::Close();
    m.audioOpen = false;
    m.exitCode = m.replay ? ReportReplay(m.playedLevel, m.replayResult.value_or(LevelRun::SessionResult(m.frames))) : 0;
    // Taken down in the reverse order of their making; the scene's objects go last, with the runtime.
    m.focus.reset();
    m.uiEvents.reset();
    m.recorder.reset();
    m.player.reset();
    m.input.reset();
    m.render.reset();
    m.renderer.Close();
    m.runtime->RemoveSystem(m.physics.get());
    m.physics.reset();
    SaveProblemNotice::StopListening();
    m.runtime.reset();
    // What is still being saved reaches the file before the folder is let go.
    engine::Prefs::Close();
    m.dataLock.reset();
    return m.exitCode;
}

int GameApp::exitCode() const { return impl_->exitCode; }
engine::Runtime& GameApp::runtime() { return *impl_->runtime; }
long long GameApp::frames() const { return impl_->frames; }
bool GameApp::paced() const { return !impl_->options.headless || impl_->options.realtime; }
int GameApp::drawRate() const { return impl_->drawRate; }
void GameApp::DrawBetweenSteps(float blend) {
    if (impl_->render) impl_->render->DrawFrame(blend);
}

namespace {
using Clock = FramePacer::Clock;

// A display faster than the steps: the steps keep to the wall clock as in RunScenes, and every
// refresh draws the scene between the last two of them. With vsync the present waits for the
// display; without, the wait until the next refresh's start does.
void PlayDrawingBetweenSteps(GameApp& app, FramePacer& pacer, Clock::duration stepTime) {
    const auto drawTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / app.drawRate()));
    for (;;) {
        const Clock::time_point drawStart = Clock::now();
        bool minimised = false;
        while (!minimised && drawStart >= pacer.next()) {
            if (!app.Step()) return;
            minimised = !app.stepped();
            if (!minimised) pacer.Stepped(Clock::now());
        }
        if (minimised) {
            std::this_thread::sleep_for(stepTime);
            pacer.Held(Clock::now());
            continue;
        }
        app.DrawBetweenSteps(pacer.Blend(Clock::now()));
        std::this_thread::sleep_until(drawStart + drawTime);
    }
}

// The game on its first scene, at 60 frames a second when paced.
int RunScenes(const GameOptions& options) {
    GameApp app(options);
    if (!app.Open()) return app.exitCode();
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine::Runtime::FIXED_DELTA));
    FramePacer pacer(Clock::now(), frameTime);
    if (app.drawRate() > 0) {
        PlayDrawingBetweenSteps(app, pacer, frameTime);
    } else {
        while (app.Step()) {
            if (!app.stepped()) {
                std::this_thread::sleep_for(frameTime);
                pacer.Held(Clock::now());
            } else if (app.paced()) {
                std::this_thread::sleep_until(pacer.Stepped(Clock::now()));
            }
        }
    }
    if (pacer.dropped() > 0) engine::Log::Info("Pacing: " + std::to_string(pacer.dropped()) + " steps dropped after stalls");
    return app.Close();
}
}  // namespace

namespace {
int RunMode(const GameOptions& options) {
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
    if (options.verifyFire) {
        const int parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        LevelVerifier::CompareWithoutFire(options.replays, 1, Constant::MAX_LEVEL, parallel, std::cout);
        return 0;
    }
    if (!options.replay.empty() && options.headless && options.screenshot.empty()) {
        std::optional<engine::InputRecording> replay;
        if (!LoadReplay(options, replay)) return 2;
        return PlayReplayHeadless(*replay, options.frames);
    }
    return RunScenes(options);
}
}  // namespace

int RunGame(const GameOptions& options) {
    QuitSignals::Install();
    CountSignal::Install();
    engine::LogLevel level =
        options.verifyLevels || options.verifyFire ? engine::LogLevel::Error : engine::LogLevel::Info;
    if (!options.logLevel.empty() && !engine::Log::ParseLevel(options.logLevel, level)) {
        std::cerr << "bricklands: unknown log level \"" << options.logLevel << "\"\n";
        return 2;
    }
    engine::Log::SetLevel(level);
    std::string error;
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile, error)) {
        std::cerr << "bricklands: --log-file: " << error << "\n";
        return 2;
    }
    if (const auto missing = engine::Resources::FirstUnreadable(FirstAssets(options))) {
        std::cerr << "bricklands: cannot read the game's assets: " << missing->string()
                  << " is missing or unreadable (set BRICKLANDS_ASSETS to the folder that holds them)\n";
        return 1;
    }
    const int code = RunMode(options);
    engine::Log::ReportRepeats();
    engine::Log::SetFile({}, error);
    return code;
}
