/*
 * Drains SDL's event queue in the Input phase and turns the events into calls on Input, the
 * runtime and the audio. HandleEvent passes an event to the listener, lets a running capture take
 * it, and then sorts it by type. Keys, buttons and sticks are looked up in the bindings and
 * counted per game key in heldBy_, so Input is told of the first press and the last release. Mouse
 * and fingers become touches in reference coordinates. Losing focus or being minimised lets go of
 * what is held and broadcasts a pause.
 */
#include "engine/input/SdlInputSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSettings.hpp"
#include "engine/input/ScreenMapping.hpp"

namespace engine {
namespace {
// Static, so a handler can be set without an input system and stays in place when one is made or
// destroyed.
SdlInputSystem::TextHandler& Text() {
    static SdlInputSystem::TextHandler handler;
    return handler;
}

// The kind sits in the bits from 60 up. Below it is a 32-bit keycode, or a pad id from bit 8 with
// the control's number in bits 0 to 7. Without the kind, button 5 and axis number 5 of one pad
// would be the same source.
constexpr std::uint64_t KIND_KEY = 1ull << 60;
constexpr std::uint64_t KIND_BUTTON = 2ull << 60;
constexpr std::uint64_t KIND_AXIS = 3ull << 60;
}  // namespace

SdlInputSystem::Source SdlInputSystem::KeyboardSource(int keycode) {
    // Going through an unsigned type keeps a negative keycode from spreading its sign into the
    // kind bits.
    return KIND_KEY | static_cast<std::uint32_t>(keycode);
}
SdlInputSystem::Source SdlInputSystem::ButtonSource(int pad, int button) {
    // Pad 1, button 3 gives 0x103 below the kind bits.
    return KIND_BUTTON | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pad)) << 8) | static_cast<std::uint8_t>(button);
}
SdlInputSystem::Source SdlInputSystem::AxisSource(int pad, int axis, bool positive) {
    // The two directions of an axis are separate sources: axis 2 gives 4 for negative and 5 for
    // positive.
    return KIND_AXIS | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pad)) << 8) |
           static_cast<std::uint8_t>(axis * 2 + (positive ? 1 : 0));
}

SdlInputSystem::SdlInputSystem(Runtime& runtime, InputBindings bindings)
    : runtime_(runtime), bindings_(std::move(bindings)) {
    // Pads plugged in before the start arrive as device-added events on the first pump.
    sdlStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!sdlStarted_) Log::Error(std::string("Input: SDL events cannot start: ") + SDL_GetError());
    runtime_.AddSystem(this);
    // The lambda holds this, so the destructor has to clear the listener.
    InputSettings::SetListener([this](const InputBindings& b) { SetBindings(b); });
}

void SdlInputSystem::SetBindings(InputBindings bindings) {
    // A later key-up is looked up in the new bindings and could miss the game key pressed under
    // the old ones, which would then stay held.
    ReleaseAll();
    bindings_ = std::move(bindings);
}

SdlInputSystem::~SdlInputSystem() {
    // Callbacks are cut off first, then the pads are closed, and last the subsystem they need is
    // shut down.
    InputSettings::SetListener(nullptr);
    runtime_.RemoveSystem(this);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    // SDL counts the starts of a subsystem, so a quit without a start of our own could take it
    // from another user.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlInputSystem::SetTextHandler(TextHandler handler) { Text() = std::move(handler); }

void SdlInputSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Must come before the pump, whose events belong to the frame begun here.
    Input::BeginFrame();
    PumpEvents();
}

void SdlInputSystem::PumpEvents() {
    if (!sdlStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlInputSystem::Press(Source source, const std::vector<Key>& keys) {
    for (Key key : keys) {
        auto& held = heldBy_[static_cast<size_t>(key)];
        // With a keyboard key and a pad button on one game key, the first makes the size 1 and
        // presses it, and the second makes it 2 and stays silent. A source already in the set,
        // such as a stick still pushed, changes nothing.
        if (held.insert(source).second && held.size() == 1) Input::PressKey(key);
    }
}

void SdlInputSystem::Release(Source source, const std::vector<Key>& keys) {
    for (Key key : keys) {
        auto& held = heldBy_[static_cast<size_t>(key)];
        // A source that is not in the set, such as a key whose press went to a capture, releases
        // nothing here.
        if (held.erase(source) && held.empty()) Input::ReleaseKey(key);
    }
}

void SdlInputSystem::ReleaseAll() {
    for (size_t i = 0; i < heldBy_.size(); ++i) {
        if (heldBy_[i].empty()) continue;
        heldBy_[i].clear();
        Input::ReleaseKey(static_cast<Key>(i));
    }
}

void SdlInputSystem::EndTouches() {
    // A copy, so that the loop does not depend on what TouchUp does to Input's own list.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) Input::TouchUp(t.fingerId, t.position);
    }
    // With the finger ids and the mouse state forgotten, later moves and releases of these touches
    // are ignored until a new press.
    fingers_.clear();
    mouseDown_ = false;
}

void SdlInputSystem::ReleasePad(int pad) {
    for (size_t i = 0; i < heldBy_.size(); ++i) {
        auto& held = heldBy_[i];
        // Remembers whether the key was held at all, so that a release goes out only for a key
        // that this pad was the last to hold.
        const bool had = !held.empty();
        std::erase_if(held, [pad](Source s) {
            // The axis kind has the bits of the other two kinds (3 = 1 | 2), so the kind is
            // compared whole and not tested bit by bit.
            const std::uint64_t kind = s & (3ull << 60);
            return (kind == KIND_BUTTON || kind == KIND_AXIS) &&
                   static_cast<int>(static_cast<std::uint32_t>(s >> 8)) == pad;
        });
        if (had && held.empty()) Input::ReleaseKey(static_cast<Key>(i));
    }
}

void SdlInputSystem::OnAxis(int pad, int axis, int value) {
    // One reading can concern both directions: a jump from 20000 to -20000 presses the negative
    // side's keys and then releases the positive side's.
    for (bool positive : {false, true}) {
        // An int has room for the negated value when the axis reports -32768, which 16 bits would
        // not.
        const int deflection = positive ? value : -value;
        const Source source = AxisSource(pad, axis, positive);
        const auto& keys = bindings_.ForAxis(axis, positive);
        // Between STICK_RELEASE and STICK_PRESS neither branch runs and the key keeps its state,
        // so a stick trembling around 15000 does not make it flicker.
        if (deflection > STICK_PRESS) {
            Press(source, keys);
        } else if (deflection < STICK_RELEASE) {
            Release(source, keys);
        }
    }
}

int SdlInputSystem::FingerId(std::int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    // Means an unknown finger. It differs from the mouse's -1, and the callers take only ids of 0
    // or more.
    if (!create) return -2;
    // The lowest id not in use, as a phone numbers its fingers.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    // With ids 0 and 2 in use, the new finger gets 1. The id is free again once HandleEvent erases
    // the finger on its release.
    fingers_[sdlFinger] = id;
    return id;
}

void SdlInputSystem::OnWindowEvent(int windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        // Other window events leave here and touch neither the sound nor the pause.
        default: return;
    }
    // Minimised, the game stops stepping; its sound stops with it, as on a phone in the background.
    if (AudioSystem::IsOpen()) AudioSystem::SetPaused(minimised_);
    UpdatePause();
}

void SdlInputSystem::UpdatePause() {
    const bool paused = minimised_ || !focused_;
    // Losing the focus and then being minimised are two events but one pause: the second finds
    // nothing changed and broadcasts nothing.
    if (paused == paused_) return;
    paused_ = paused;
    // Releases made while the window was away never reach us: let go of every key and touch.
    if (paused) {
        ReleaseAll();
        EndTouches();
    }
    // Comes after the releases, so that the behaviours hear of a pause when nothing is held any
    // more.
    runtime_.BroadcastApplicationPause(paused);
}

bool SdlInputSystem::Captured(const SDL_Event& event) {
    if (!InputSettings::Capturing()) return false;
    switch (event.type) {
        case SDL_KEYDOWN:
            // A repeat is used up without ending the capture, so a key still down from before the
            // capture is not taken as the new one.
            if (event.key.repeat) return true;
            return InputSettings::Offer(InputDevice::Keyboard, SDL_GetKeyName(event.key.keysym.sym),
                                        event.key.keysym.sym == SDLK_ESCAPE);
        case SDL_CONTROLLERBUTTONDOWN: {
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            // A button without a name is offered as an empty string, which ends the capture
            // without storing anything.
            return InputSettings::Offer(InputDevice::Gamepad, name ? name : "");
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Triggers rest at 0 and sticks at the middle: only a push past the press point counts.
            if (event.caxis.value <= STICK_PRESS && event.caxis.value >= -STICK_PRESS) return false;
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis));
            // The sign makes the direction part of the name: leftx pushed to the right is offered
            // as "leftx+".
            return InputSettings::Offer(InputDevice::Gamepad,
                                        name ? std::string(name) + (event.caxis.value > 0 ? "+" : "-") : "");
        }
        default: return false;
    }
}

void SdlInputSystem::HandleEvent(const SDL_Event& event) {
    // Runs before the capture check, so the listener also gets the presses that a capture takes.
    if (listener_) listener_(event);
    if (Captured(event)) return;
    switch (event.type) {
        case SDL_QUIT: runtime_.RequestQuit(); break;
        case SDL_KEYDOWN:
            if (!event.key.repeat) Press(KeyboardSource(event.key.keysym.sym), bindings_.ForKeycode(event.key.keysym.sym));
            break;
        case SDL_KEYUP: Release(KeyboardSource(event.key.keysym.sym), bindings_.ForKeycode(event.key.keysym.sym)); break;
        case SDL_TEXTINPUT:
            if (Text()) Text()(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events already count them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            Input::TouchDown(-1, ScreenMapping::WindowToReference({float(event.button.x), float(event.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is only hovering and makes no touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Input::TouchMove(-1, ScreenMapping::WindowToReference({float(event.motion.x), float(event.motion.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Input::TouchUp(-1, ScreenMapping::WindowToReference({float(event.button.x), float(event.button.y)}));
            break;
        case SDL_FINGERDOWN:
            Input::TouchDown(FingerId(event.tfinger.fingerId, true),
                             ScreenMapping::FractionToReference({event.tfinger.x, event.tfinger.y}));
            break;
        case SDL_FINGERMOTION: {
            // A finger that EndTouches has forgotten gives -2 here and is ignored until it goes
            // down again.
            const int id = FingerId(event.tfinger.fingerId, false);
            if (id >= 0) Input::TouchMove(id, ScreenMapping::FractionToReference({event.tfinger.x, event.tfinger.y}));
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(event.tfinger.fingerId, false);
            if (id < 0) break;
            fingers_.erase(event.tfinger.fingerId);
            Input::TouchUp(id, ScreenMapping::FractionToReference({event.tfinger.x, event.tfinger.y}));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                // The added event carries a device index, while the later events carry the
                // instance id, so the map is keyed by the instance id.
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts how often a controller is opened, so the close below drops just the
                // second reference and the pad in the map stays open.
                if (pads_.count(id)) {
                    SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start twice
                } else {
                    pads_[id] = pad;
                    Log::Info(std::string("Input: gamepad connected: ") + SDL_GameControllerName(pad));
                }
            } else {
                Log::Warning(std::string("Input: cannot open gamepad: ") + SDL_GetError());
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Takes the pad's sources out of heldBy_, so that a button held while unplugging does
            // not keep its game key down.
            ReleasePad(event.cdevice.which);
            auto it = pads_.find(event.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
                Log::Info("Input: gamepad disconnected");
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            Press(ButtonSource(event.cbutton.which, event.cbutton.button), bindings_.ForButton(event.cbutton.button));
            break;
        case SDL_CONTROLLERBUTTONUP:
            Release(ButtonSource(event.cbutton.which, event.cbutton.button), bindings_.ForButton(event.cbutton.button));
            break;
        case SDL_CONTROLLERAXISMOTION: OnAxis(event.caxis.which, event.caxis.axis, event.caxis.value); break;
        case SDL_WINDOWEVENT: OnWindowEvent(event.window.event); break;
        default: break;
    }
}

}  // namespace engine
