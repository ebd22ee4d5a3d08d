#pragma once

// SIGTERM and SIGINT end a run the way closing its window does: the handler only notes the
// signal, the frame loop sees it and asks the runtime to quit, and the normal shutdown saves.
class QuitSignals {
public:
    static void Install();
    static bool Received();
};
