#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/input/InputBindings.hpp"

namespace engine {

// The running game's key bindings, where they are kept (input.json in the configuration folder)
// and the in-game remapping's capture of the next key or gamepad control pressed. The platform
// input system listens: a saved change binds the keys at once.
class InputSettings {
public:
    using Listener = std::function<void(const InputBindings&)>;

    // Reads FOLDER/input.json (written with the defaults when there is none). Until then, and in
    // runs without a folder, the bindings are the defaults and live in memory only.
    static void Open(const std::filesystem::path& folder);
    static const InputBindings& Bindings();
    // Takes the bindings for the running game and writes them to input.json (a new file moved
    // over the old, so a crash leaves one or the other). False, logged, when it cannot be written;
    // the game still plays with them.
    static bool Save(const InputBindings& bindings);
    // The one input system that applies the bindings; an empty listener clears it.
    static void SetListener(Listener listener);

    // Capture: the next control pressed on `device` is taken as a name (InputBindings' names)
    // instead of pressing a game key. Escape, or a control of the other device, cancels it.
    static void Capture(InputDevice device);
    static void CancelCapture();
    static std::optional<InputDevice> Capturing();
    // The captured name, once (nothing while none has been taken).
    static std::optional<std::string> TakeCaptured();
    // Input systems offer each press while a capture runs; true: the press is the capture's (or
    // cancelled it) and must not reach the game.
    static bool Offer(InputDevice device, const std::string& name, bool isEscape = false);

    // Back to the defaults in memory, no folder, no capture (tests).
    static void Reset();
};

}  // namespace engine
