#pragma once

// The device's back key as the screens and dialogs read it: Escape pressed in this frame, the menu
// key held, or a gamepad's B (Cancel) pressed in this frame.
class BackKey {
public:
    static bool Down();
    // The back key in a running level, where a gamepad's B fires: Escape or the menu key.
    static bool InPlayDown();
};
