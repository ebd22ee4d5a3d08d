/*
 * Runs the real game inside the test process, one GameApp step per frame. Start has to come first,
 * since it creates the app that the frame and input helpers work on. Keys, mouse and fingers are
 * queued as SDL events and gamepad changes are set on a virtual device; the game sees neither
 * until a later step. Results are read from the captured log, the scene's objects and GameManager.
 * A failed ASSERT leaves just the helper it is in, so a caller that must stop checks
 * HasFatalFailure.
 */
#include "play/PlayGame.hpp"

#include <algorithm>

#include "app/GameOptions.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/Renderer.hpp"
#include "game/data/GameManager.hpp"
#include "game/player/Player.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "game/ui/GameScene.hpp"
#include "support/FreshGameState.hpp"
#include "support/UiTaps.hpp"

// SDL reads these variables when its video and audio start, so they are set here, before Start
// opens the app. The final 1 replaces a value already in the environment.
PlayGame::PlayGame() {
    // A display of its own for every test: a window that is never shown anywhere, and no sound card.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy display's window never holds the keyboard focus, without which SDL drops a
    // gamepad's input as meant for another window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ResetGameState();
}

// The order matters: the joystick handle closes before its virtual device is detached, and both go
// while the app is still open. Prefs closes after the app, yet before data_, which is destroyed
// once this body ends. The checks cover a test that attached no gamepad or whose Start failed
// early.
PlayGame::~PlayGame() {
    if (pad_) SDL_JoystickClose(pad_);
    if (padDevice_ >= 0) SDL_JoystickDetachVirtual(padDevice_);
    if (app_) app_->Close();
    app_.reset();
    engine::Prefs::Close();
    engine::Resources::SetRoot({});
}

void PlayGame::Start(std::vector<std::string> args) {
    const auto given = [&args](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    // With {"--scene", "HOME"} the parser gets --scene HOME --data-dir <temp folder> --seed 1.
    if (!given("--data-dir")) args.insert(args.end(), {"--data-dir", data_.path().string()});
    if (!given("--seed")) args.insert(args.end(), {"--seed", "1"});
    std::string error;
    auto options = GameOptions::Parse(args, error);
    ASSERT_TRUE(options) << error;
    ASSERT_FALSE(options->headless) << "the player's path has a window";
    app_ = std::make_unique<GameApp>(*options);
    ASSERT_TRUE(app_->Open());
    ASSERT_NE(engine::Renderer::Active(), nullptr);
    ASSERT_FALSE(engine::Renderer::Active()->IsHeadless()) << "SDL's dummy display opens a window";
    Frames(1);
}

void PlayGame::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // A false Step ends the loop at once, so the remaining frames are not played.
        ASSERT_TRUE(app_->Step()) << "the game stopped";
    }
}

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the last. It is also called again for the return value, so it must give the same
// answer twice in a row without a step between.
bool PlayGame::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        if (!app_->Step()) return done();
    }
    return done();
}

bool PlayGame::FramesUntilLogged(const std::string& text, int maxFrames) {
    // The whole log counts, so a line written earlier satisfies this at once; to wait for a second
    // occurrence, compare LoggedCount.
    return FramesUntil([&] { return log_.Contains(text); }, maxFrames);
}

// SDL copies the event into its queue, so a local one will do. A result of 0 means an event filter
// dropped it, which fails here just as an error does.
void PlayGame::Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PlayGame::KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Push(e);
}

void PlayGame::KeyDown(SDL_Keycode key) { KeyEvent(SDL_KEYDOWN, key); }
void PlayGame::KeyUp(SDL_Keycode key) { KeyEvent(SDL_KEYUP, key); }

void PlayGame::Key(SDL_Keycode key) {
    KeyDown(key);
    // The frame between press and release lets the game see the key held; Click, Tap and Pad do
    // the same.
    Frames(1);
    KeyUp(key);
    Frames(1);
}

namespace {
// The window point showing a reference-screen point: the reference screen is letterboxed at 16:9
// into the window, origin at the window's top-left.
engine::Vec2 WindowPoint(engine::Vec2 point) {
    const engine::Renderer* renderer = engine::Renderer::Active();
    const engine::Vec2 window = renderer ? renderer->WindowSize() : engine::Vec2{1280, 720};
    // The smaller ratio keeps the whole reference screen visible. In a 1280x960 window the scale
    // is 1 and offsetY 120, so point (100, 100) lands at (100, 740), the height being flipped
    // because window y grows downwards.
    const float scale = std::min(window.x / engine::Renderer::REFERENCE_WIDTH, window.y / engine::Renderer::REFERENCE_HEIGHT);
    const float offsetX = (window.x - engine::Renderer::REFERENCE_WIDTH * scale) / 2;
    const float offsetY = (window.y - engine::Renderer::REFERENCE_HEIGHT * scale) / 2;
    return {offsetX + point.x * scale, offsetY + (engine::Renderer::REFERENCE_HEIGHT - point.y) * scale};
}
}  // namespace

void PlayGame::Mouse(Uint32 type, engine::Vec2 point) {
    const engine::Vec2 at = WindowPoint(point);
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    Push(e);
}

void PlayGame::Click(engine::Vec2 point) {
    Mouse(SDL_MOUSEBUTTONDOWN, point);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, point);
    Frames(1);
}

void PlayGame::Finger(Uint32 type, int finger, engine::Vec2 point) {
    const engine::Vec2 at = WindowPoint(point);
    const engine::Renderer* renderer = engine::Renderer::Active();
    const engine::Vec2 window = renderer ? renderer->WindowSize() : engine::Vec2{1280, 720};
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window: in a 1280x720 window, (640, 40)
    // becomes (0.5, 0.944).
    e.tfinger.x = at.x / window.x;
    e.tfinger.y = at.y / window.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    Push(e);
}

void PlayGame::TouchDown(int finger, engine::Vec2 point) { Finger(SDL_FINGERDOWN, finger, point); }
void PlayGame::TouchUp(int finger, engine::Vec2 point) { Finger(SDL_FINGERUP, finger, point); }
void PlayGame::TouchMove(int finger, engine::Vec2 point) { Finger(SDL_FINGERMOTION, finger, point); }

void PlayGame::Tap(engine::Vec2 point) {
    TouchDown(0, point);
    Frames(1);
    TouchUp(0, point);
    Frames(1);
}

void PlayGame::AttachPad() {
    if (pad_) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One raw axis and button for each controller enum value, so PadDown, PadUp and PadAxis can
    // pass the enum itself as the index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Play test gamepad";
    padDevice_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(padDevice_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(padDevice_);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    // The game opens it when the device-added event reaches its pump.
    ASSERT_TRUE(FramesUntilLogged("gamepad connected", 10)) << "the game did not see the gamepad";
}

void PlayGame::PadDown(SDL_GameControllerButton button) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED), 0) << SDL_GetError();
}

void PlayGame::PadUp(SDL_GameControllerButton button) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED), 0) << SDL_GetError();
}

void PlayGame::Pad(SDL_GameControllerButton button) {
    PadDown(button);
    Frames(1);
    PadUp(button);
    Frames(1);
}

void PlayGame::PadAxis(SDL_GameControllerAxis axis, int value) {
    // Clamping comes before the narrowing cast: 40000 becomes 32767 instead of wrapping to a
    // negative value, which would push the stick the other way.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767))), 0)
        << SDL_GetError();
}

engine::GameObject* PlayGame::Find(const std::string& name) const { return engine::GameObject::Find(name); }

engine::Vec2 PlayGame::CentreOf(const std::string& name) const {
    const engine::GameObject* element = Find(name);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a missing element
    // yields (0, 0). The leading :: below picks the free function over this method.
    EXPECT_NE(element, nullptr) << "no " << name << " on screen";
    return element ? ::CentreOf(*element) : engine::Vec2{};
}

bool PlayGame::StartLevelWithFirePower(int level) {
    Start({"--scene", "GAME", "--level", std::to_string(level)});
    // Start's assertions return from Start alone, so its failure is checked before the booster is
    // bought and frames are played.
    if (::testing::Test::HasFatalFailure()) return false;
    GameManager::Get().me.BuyBullet(1);
    return FramesUntil(
        [&] {
            const Player* hero = Hero();
            return Game() && Game()->state == GameState::PLAY && hero && hero->isBullet;
        },
        600);
}

std::string PlayGame::Focused() const {
    const engine::FocusNavigator* navigator = engine::FocusNavigator::Of(app_->runtime());
    const engine::GameObject* focused = navigator ? navigator->focused() : nullptr;
    return focused ? focused->name : "";
}

GameScene* PlayGame::Game() const { return GameManager::Get().game.Get(); }

Player* PlayGame::Hero() const {
    GameScene* game = Game();
    return game ? game->player.Get() : nullptr;
}
