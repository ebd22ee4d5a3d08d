/*
 * Feeds SDL events to the input system and checks what the game then reads from Input, along with
 * pause calls, typed text and the quit request. The first test goes through SDL's own queue; the
 * others pass events to Frame, whose feeder hands them to HandleEvent during the Input phase of
 * one step. Input, ScreenMapping and the text handler are static and outlive a test, so the
 * fixture resets them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>  // the test target has no SDL include path of its own

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScreenMapping.hpp"
#include "engine/input/SdlInputSystem.hpp"
#include "support/LogCapture.hpp"

using namespace engine;

namespace {
// Keeps each call in order, so a test can tell one pause from two.
struct PauseProbe : Behaviour {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// SDL reports a held key again as another SDL_KEYDOWN with repeat set, so the type alone does not
// mark a fresh press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The position is in window pixels with y growing downwards, as SDL gives it; the game's y grows
// upwards. The which field names the mouse, and 0 is an ordinary one here.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state in the event stays zero, so a drag can be recognised only from the button press
// that came before it.
SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse, a finger's position is a fraction of the window from 0 to 1, with y again
// growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// No gamepad is opened for the default id 7. The events alone are enough, and the id decides which
// pad a held key belongs to.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// SDL axis values are 16-bit, from -32768 to 32767, so a larger argument would not survive the
// cast.
SDL_Event PadAxis(SDL_GameControllerAxis axis, int value, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// Hands the test's events to the system as its own pump would, right after the pump's BeginFrame.
struct EventFeeder : RuntimeSystem {
    SdlInputSystem* system = nullptr;
    std::vector<SDL_Event> pending;
    // Events are delivered once and then dropped, so Frame({}) is a frame without new input.
    void OnPhase(FramePhase phase) override {
        if (phase != FramePhase::Input) return;
        for (auto& e : pending) system->HandleEvent(e);
        pending.clear();
    }
};

class SdlInputTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the system is already attached to the
    // runtime when the feeder is added, and its BeginFrame comes first. In the other order
    // BeginFrame would wipe the edges that the feeder had just produced.
    SdlInputTest() {
        Input::Reset();
        ScreenMapping::Reset();
        feeder.system = &system;
        runtime.AddSystem(&feeder);
    }
    ~SdlInputTest() override {
        Input::Reset();
        ScreenMapping::Reset();
        // A test may install a handler that refers to its own local variables, and those are gone
        // by now.
        SdlInputSystem::SetTextHandler(nullptr);
    }
    // One frame whose input is the given events.
    void Frame(std::initializer_list<SDL_Event> events) {
        feeder.pending = events;
        runtime.Step();
    }

    // Declared first because the system takes a reference to it. Members are destroyed in reverse
    // order, so the runtime also outlives the system and the feeder.
    Runtime runtime;
    SdlInputSystem system{runtime, InputBindings::Defaults()};
    EventFeeder feeder;
};
}  // namespace

// The real path: events queued in SDL (dummy video driver, no window) are pumped by the system.
TEST_F(SdlInputTest, PumpedKeyEventsGiveDownHeldUpEdgesAcrossFrames) {
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    runtime.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Jump));
    EXPECT_TRUE(Input::GetKey(Key::Jump));

    runtime.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Jump)) << "a press is an edge of one frame";
    EXPECT_TRUE(Input::GetKey(Key::Jump));

    SDL_Event up = KeyEvent(SDL_KEYUP, SDLK_SPACE);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    runtime.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Jump));
    EXPECT_FALSE(Input::GetKey(Key::Jump));

    runtime.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Jump));

    // A press and release queued within one frame still shows both edges.
    down = KeyEvent(SDL_KEYDOWN, SDLK_x);
    up = KeyEvent(SDL_KEYUP, SDLK_x);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    runtime.Step();
    // The edges are kept apart from the held state: after a quick tap both edges are set though
    // the key is no longer held. Code that looks only at GetKey would miss such a tap.
    EXPECT_TRUE(Input::GetKeyDown(Key::Fire));
    EXPECT_TRUE(Input::GetKeyUp(Key::Fire));
    EXPECT_FALSE(Input::GetKey(Key::Fire));
}

TEST_F(SdlInputTest, DefaultKeyboardBindings) {
    struct Case {
        SDL_Keycode sym;
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {SDLK_LEFT, {Key::Left}},           {SDLK_RIGHT, {Key::Right}},         {SDLK_DOWN, {Key::Down}},
        {SDLK_UP, {Key::Up, Key::Jump}},    {SDLK_SPACE, {Key::Space, Key::Jump, Key::Submit}}, {SDLK_z, {Key::Jump}},
        {SDLK_x, {Key::Fire}},              {SDLK_LCTRL, {Key::Fire}},          {SDLK_ESCAPE, {Key::Escape}},
        {SDLK_m, {Key::Menu}},              {SDLK_MENU, {Key::Menu}},           {SDLK_APPLICATION, {}},
        {SDLK_p, {Key::Pause}},             {SDLK_RETURN, {Key::Enter, Key::Submit}},
        {SDLK_KP_ENTER, {Key::Enter, Key::Submit}},
        {SDLK_a, {}},
    };
    // Each press is checked against the whole range of keys, so an extra binding fails as surely
    // as a missing one, and an empty list means that nothing may be held. The release at the end
    // of a case keeps its keys out of the next one.
    for (const Case& c : cases) {
        Frame({KeyEvent(SDL_KEYDOWN, c.sym)});
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            const Key key = static_cast<Key>(k);
            const bool expected = std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end();
            EXPECT_EQ(Input::GetKey(key), expected) << SDL_GetKeyName(c.sym) << " -> " << InputBindings::KeyName(key);
        }
        Frame({KeyEvent(SDL_KEYUP, c.sym)});
        for (Key key : c.keys) EXPECT_TRUE(Input::GetKeyUp(key)) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(SdlInputTest, KeyBoundTwiceStaysHeldWhileEitherIsDown) {
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE)});
    // The repeated event must not count as another hold. If it did, Jump would have three holds,
    // and the two releases below would not let it go.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_z), KeyEvent(SDL_KEYDOWN, SDLK_z, true)});
    EXPECT_FALSE(Input::GetKeyDown(Key::Jump)) << "already held by Space";
    Frame({KeyEvent(SDL_KEYUP, SDLK_z)});
    EXPECT_TRUE(Input::GetKey(Key::Jump));
    EXPECT_FALSE(Input::GetKeyUp(Key::Jump));
    Frame({KeyEvent(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_TRUE(Input::GetKeyUp(Key::Jump));
    EXPECT_FALSE(Input::GetKey(Key::Jump));
}

TEST_F(SdlInputTest, MouseLeftButtonIsTouchMinusOneOnTheReferenceScreen) {
    Frame({MouseMotion(5, 5)});
    EXPECT_EQ(Input::touchCount(), 0) << "moving without the button is no touch";

    // The reference screen is 720 high and y is flipped, so 620 becomes 720 - 620 = 100. In the
    // same way 700 becomes 20 and 710 becomes 10 further down.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 620)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 100)) << "origin bottom-left";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Frame({MouseMotion(300, 700)});
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 20));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    Frame({MouseButton(SDL_MOUSEBUTTONUP, 310, 700)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed in the frame of its release, so that the game can see the
    // Ended phase; the next frame drops it.
    Frame({});
    EXPECT_EQ(Input::touchCount(), 0);

    // Mouse events that SDL makes from touches are left to the finger events.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(Input::touchCount(), 0);

    // A click within one frame is seen as a down and an up.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 710), MouseButton(SDL_MOUSEBUTTONUP, 10, 710)});
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(Input::pointerEvents()[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(Input::pointerEvents()[1].position, Vec2(10, 10));
}

TEST_F(SdlInputTest, WindowMappingCanBeSwappedByTheWindowOwner) {
    // A 2560x1440 window showing the reference screen scaled by two.
    ScreenMapping::Set([](Vec2 p) { return Vec2(p.x / 2, 720 - p.y / 2); }, {2560, 1440});
    // The mouse point becomes 200 / 2 = 100 and 720 - 1240 / 2 = 100. The finger's fractions are
    // first 0.25 * 2560 = 640 and 0.5 * 1440 = 720 in window pixels, then 320 and 720 - 360 = 360.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 200, 1240), Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 100));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(320, 360));
}

TEST_F(SdlInputTest, EveryFingerIsItsOwnTouch) {
    // Holding right with one finger while tapping jump with another.
    Frame({Finger(SDL_FINGERDOWN, 9001, 0.1f, 0.9f)});
    Frame({Finger(SDL_FINGERDOWN, 9002, 0.9f, 0.8f)});
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's ids can be any number, here 9001 and 9002; the game sees small ones handed out from 0.
    // The position comes from 0.1 * 1280 = 128 and 720 - 0.9 * 720 = 72.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(128, 72));
    // The first finger sent no event in this frame, so it is Stationary, though it had only just
    // begun in the frame before.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Frame({Finger(SDL_FINGERUP, 9002, 0.9f, 0.8f), Finger(SDL_FINGERMOTION, 9001, 0.2f, 0.9f)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(256, 72));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    // Lifting the last finger frees id 0 for the new finger in the next frame.
    Frame({Finger(SDL_FINGERUP, 9001, 0.2f, 0.9f)});
    Frame({Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 77, 0.1f, 0.1f)});
    ASSERT_EQ(Input::touchCount(), 1) << "a finger never seen down is ignored";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "finger ids are reused from the lowest";
}

TEST_F(SdlInputTest, LastInputTellsTouchFromKeys) {
    EXPECT_TRUE(Input::lastInputWasTouch()) << "the on-screen controls show at start";
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_RIGHT)});
    EXPECT_FALSE(Input::lastInputWasTouch());
    Frame({KeyEvent(SDL_KEYUP, SDLK_RIGHT), MouseMotion(3, 3)});
    EXPECT_FALSE(Input::lastInputWasTouch()) << "releasing a key or moving the mouse changes nothing";
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    EXPECT_TRUE(Input::lastInputWasTouch());
    // A pad press counts with the keyboard, while the mouse click below counts as touch, in
    // keeping with the left button being reported as one.
    Frame({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_FALSE(Input::lastInputWasTouch());
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)});
    EXPECT_TRUE(Input::lastInputWasTouch());
}

TEST_F(SdlInputTest, GamepadMapsOntoTheSameKeys) {
    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_A, Key::Jump},         {SDL_CONTROLLER_BUTTON_B, Key::Fire},
        {SDL_CONTROLLER_BUTTON_X, Key::Fire},         {SDL_CONTROLLER_BUTTON_START, Key::Pause},
        {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
    };
    // Only the listed key is looked at. A button may give more than that: by default A also gives
    // Submit and B also gives Cancel.
    for (const Case& c : cases) {
        Frame({PadButton(SDL_CONTROLLERBUTTONDOWN, c.button)});
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GameControllerGetStringForButton(c.button);
        Frame({PadButton(SDL_CONTROLLERBUTTONUP, c.button)});
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GameControllerGetStringForButton(c.button);
    }
}

TEST_F(SdlInputTest, LeftStickPressesDirectionsWithHysteresis) {
    // The values place the press threshold between 10000 and 20000, and show that falling back to
    // 14000 does not release. The gap between the two thresholds keeps a stick resting near one
    // value from pressing and releasing over and over.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 10000)});
    EXPECT_FALSE(Input::GetKey(Key::Right)) << "a small deflection is no press";
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000)});
    EXPECT_TRUE(Input::GetKeyDown(Key::Right));
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 14000)});
    EXPECT_TRUE(Input::GetKey(Key::Right)) << "between the thresholds it stays held";
    // The stick jumps from one side to the other without an event at the centre, so a single event
    // has to release Right and press Left.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000)});
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000)});
    EXPECT_TRUE(Input::GetKey(Key::Up)) << "stick up is negative y";
    // Left has been held since the jump to -30000, because moving the vertical axis does not touch
    // the horizontal one. Both directions are let go in this frame.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)});
    EXPECT_TRUE(Input::GetKeyUp(Key::Up));
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
}

TEST_F(SdlInputTest, UnpluggedGamepadLetsGoOfItsKeysOnly) {
    {
        LogCapture log;
        SDL_Event added{};
        added.cdevice.type = SDL_CONTROLLERDEVICEADDED;
        // For an added device SDL gives a device index here, while for a removed one the same
        // field holds the instance id that button and axis events carry.
        added.cdevice.which = 99;  // no such device
        Frame({added});
        EXPECT_TRUE(log.Contains("Input: cannot open gamepad"));
    }
    SDL_Event removed{};
    removed.cdevice.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    // Pad 7 holds Jump and Right, pad 8 holds Fire, and Space holds Jump as well. Removing pad 7
    // leaves Right without a holder, so it alone is released.
    Frame({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000),
           PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, 8), KeyEvent(SDL_KEYDOWN, SDLK_SPACE)});
    Frame({removed});
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    EXPECT_TRUE(Input::GetKey(Key::Jump)) << "Space still holds it";
    EXPECT_TRUE(Input::GetKey(Key::Fire)) << "the other pad still holds it";
}

TEST_F(SdlInputTest, FocusAndMinimiseReachBehavioursAsApplicationPause) {
    // The audio state is static as well but is not reset by the fixture, so the test does it here
    // and again at its end.
    AudioSystem::Reset();
    AudioSystem::Open(AudioBackend::Silent);
    auto* probe = runtime.CreateObject("Probe")->AddComponent<PauseProbe>();
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    // Two reasons to pause arrive in one frame, and behaviours are told only of the change from
    // running to paused. The key, the mouse button and the finger pressed before are all let go by
    // the system itself.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(probe->calls, std::vector<bool>{true}) << "one pause for both";
    EXPECT_TRUE(system.minimised());
    EXPECT_TRUE(AudioSystem::IsPaused()) << "the sound stops with the game";
    EXPECT_TRUE(Input::GetKeyUp(Key::Right)) << "keys let go while away never report their release";
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "nor do touches";
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    // Restoring ends only one of the two reasons. The sound runs again, but behaviours hear of the
    // resume only once the focus is back too.
    Frame({Window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(probe->calls.size(), 1u) << "still without focus";
    EXPECT_FALSE(system.minimised());
    EXPECT_FALSE(AudioSystem::IsPaused());
    Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(system.paused());
    AudioSystem::Reset();
}

TEST_F(SdlInputTest, QuitAndTypedText) {
    std::string typed;
    // The handler appends the text to its own string, so nothing depends on how long the view
    // stays valid after the call.
    SdlInputSystem::SetTextHandler([&](std::string_view text) { typed += text; });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL keeps typed text as UTF-8 in a small fixed array inside the event. The second character
    // takes two bytes, and both must reach the handler.
    std::strcpy(text.text.text, "h\xC3\xA9");
    Frame({text});
    EXPECT_EQ(typed, "h\xC3\xA9");

    EXPECT_FALSE(runtime.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event only raises a request on the runtime: the step still completes, and the flag is
    // read afterwards.
    Frame({quit});
    EXPECT_TRUE(runtime.QuitRequested());
}
