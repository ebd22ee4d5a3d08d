#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "engine/core/Runtime.hpp"
#include "engine/input/InputBindings.hpp"

union SDL_Event;

namespace engine {

// Feeds Input from SDL's events at the start of every frame (the Input phase): keyboard, mouse
// (its left button is the touch with finger id -1), touch-screen fingers, gamepads (plugged in
// and out while running), window focus and minimising (as application pause and resume), the
// quit request and typed text. It is the only reader of SDL's event queue; other window code
// (the renderer's resizing and full-screen key) gets every event through the event listener.
// Headless runs do not make one: tests feed Input directly.
class SdlInputSystem : public RuntimeSystem {
public:
    using TextHandler = std::function<void(std::string_view utf8)>;
    using EventListener = std::function<void(const SDL_Event&)>;

    // Adds itself to the runtime's Input phase and opens the gamepads already plugged in. It
    // listens to InputSettings: bindings saved there apply from the next event on.
    SdlInputSystem(Runtime& runtime, InputBindings bindings);
    ~SdlInputSystem() override;
    SdlInputSystem(const SdlInputSystem&) = delete;
    SdlInputSystem& operator=(const SdlInputSystem&) = delete;

    // Input phase: Input::BeginFrame, then PumpEvents.
    void OnPhase(FramePhase phase) override;
    // Handles every queued event. The game loop also calls it while minimised, when no frame
    // steps, so that it sees the window come back.
    void PumpEvents();
    // Applies one event to Input and the runtime (the frame's event pump calls it for each).
    void HandleEvent(const SDL_Event& event);

    // While minimised the game loop stops stepping, as a phone's game does in the background, and
    // the sound is held (AudioSystem::SetPaused).
    bool minimised() const { return minimised_; }
    // The application pause last told to the behaviours.
    bool paused() const { return paused_; }

    // The text field being edited receives typed text here; an empty handler drops it.
    static void SetTextHandler(TextHandler handler);
    void SetEventListener(EventListener listener) { listener_ = std::move(listener); }
    // New bindings: every held key is let go first, as its control may now press another.
    void SetBindings(InputBindings bindings);

    // A stick counts as pressed past this deflection and released below the lower one.
    static constexpr int STICK_PRESS = 16000;
    static constexpr int STICK_RELEASE = 12000;

private:
    // Where a press came from, so that a key bound to two sources stays held while either is.
    using Source = std::uint64_t;
    static Source KeyboardSource(int keycode);
    static Source ButtonSource(int pad, int button);
    static Source AxisSource(int pad, int axis, bool positive);

    void Press(Source source, const std::vector<Key>& keys);
    void Release(Source source, const std::vector<Key>& keys);
    void ReleaseAll();
    void EndTouches();
    void ReleasePad(int pad);
    void OnAxis(int pad, int axis, int value);
    // A press that a remapping capture takes (InputSettings) does not reach the game.
    bool Captured(const SDL_Event& event);
    void OnWindowEvent(int windowEvent);
    void UpdatePause();
    int FingerId(std::int64_t sdlFinger, bool create);

    Runtime& runtime_;
    InputBindings bindings_;
    EventListener listener_;
    std::array<std::set<Source>, static_cast<size_t>(Key::Count)> heldBy_;
    std::map<int, void*> pads_;                 // instance id -> SDL_GameController
    std::map<std::int64_t, int> fingers_;       // SDL finger id -> Input finger id
    bool mouseDown_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
    bool sdlStarted_ = false;
};

}  // namespace engine
