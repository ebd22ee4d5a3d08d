#pragma once

namespace engine {
class Runtime;
}

// Tells the player, once per run with a toast, that the progress cannot be saved now (a read-only
// or full data folder, a file locked elsewhere); the preference store keeps trying with each save.
class SaveProblemNotice {
public:
    static constexpr const char* TEXT = "Your progress cannot be saved right now";

    // Hears the preference store's problems and shows the toast on the runtime's main thread,
    // until StopListening (call it before the runtime goes).
    static void Listen(engine::Runtime& runtime);
    static void StopListening();
    // Shows the toast, the first time in the run only.
    static void Show();
};
