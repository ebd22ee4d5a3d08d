#pragma once

// SIGUSR1 asks a running game how far it is, as it asks dd: the handler only notes the signal,
// and the frame loop logs its counts of frames stepped and drawn on its next frame and goes on.
// A tool measuring the game reads them at the start and the end of what it measures.
class CountSignal {
public:
    static void Install();
    // Whether the signal came since the last call.
    static bool Take();
};
