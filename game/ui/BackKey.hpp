#pragma once

// The device's back key as the screens read it: Escape pressed in this frame, or the menu key held.
class BackKey {
public:
    static bool Down();
};
