#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// The keys the game reads. Escape is the device's back key; Menu the menu key. Submit presses the
// focused button of a screen or dialog, Cancel is back there too (a gamepad's B, which fires in a
// level). New keys go at the end: replays store the held keys by their number.
enum class Key { Left, Right, Up, Down, Space, Jump, Fire, Escape, Menu, Enter, Pause, Submit, Cancel, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin at the bottom-left
    TouchPhase phase = TouchPhase::Began;
};

// One change of a touch within the frame, in the order it happened; a press and release within a
// single frame shows here as both, even though touches() then only holds the ended touch.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int fingerId = 0;
    Vec2 position;
};

// The frame's input state: keys held and pressed or released this frame, and every touch (the
// mouse's left button counts as the touch with finger id -1). Platform input systems and tests
// feed it through the Set/Press/Release calls; BeginFrame turns last frame's edges into holds.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static const std::vector<PointerEvent>& pointerEvents();
    static bool anyKeyThisFrame();  // a key or gamepad button changed this frame
    // Whether the latest press came from a touch or the mouse (true) or from a key or gamepad
    // button (false); the on-screen controls fade while the player uses keys. True at start.
    static bool lastInputWasTouch();

    // Feeding (platform systems and tests).
    static void BeginFrame();
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    static void Reset();
    // The frame's new presses have been used (a key pressed a focused button): GetKeyDown answers
    // false for the rest of the frame, so the press that resumes a level does not also jump.
    static void ConsumeKeyDowns();

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static std::array<KeyState, static_cast<size_t>(Key::Count)>& Keys();
    static std::vector<Touch>& Touches();
    static std::vector<PointerEvent>& Events();
};

}  // namespace engine
