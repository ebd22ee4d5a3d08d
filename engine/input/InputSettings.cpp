/*
 * Keeps the running game's one set of bindings, saves it by way of a temporary file, and tracks a
 * remapping capture. The methods share one static State through S(). A capture starts in Capture,
 * ends with the next press given to Offer, and leaves a name that TakeCaptured hands out once.
 * Save tells the listener before it touches the disk, so the new keys work even if writing fails.
 */
#include "engine/input/InputSettings.hpp"

#include <fstream>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
struct State {
    InputBindings bindings = InputBindings::Defaults();
    std::filesystem::path folder;
    InputSettings::Listener listener;
    // Offer clears this as it fills captured, so a name can still wait to be taken when the
    // capture is over.
    std::optional<InputDevice> capturing;
    std::optional<std::string> captured;
};

State& S() {
    static State state;
    return state;
}
}  // namespace

void InputSettings::Open(const std::filesystem::path& folder) {
    S().folder = folder;
    S().bindings = InputBindings::LoadOrCreate(folder);
}

const InputBindings& InputSettings::Bindings() { return S().bindings; }

bool InputSettings::Save(const InputBindings& bindings) {
    State& s = S();
    s.bindings = bindings;
    if (s.listener) s.listener(s.bindings);
    // Without a folder the path would be relative and the file would land in the working
    // directory.
    if (s.folder.empty()) return true;
    const std::filesystem::path file = s.folder / InputBindings::FILE_NAME;
    const std::filesystem::path part = s.folder / (std::string(InputBindings::FILE_NAME) + ".new");
    std::error_code ec;
    std::filesystem::create_directories(s.folder, ec);
    {
        // The inner block closes the stream before the rename, as some platforms do not move a
        // file that is still open.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << bindings.ToJson();
        // Pushes the buffered text out now, so that a full disk shows in the stream's state below
        // and the old file is not replaced.
        out.flush();
        if (!out) {
            Log::Warning("Input bindings: cannot write " + part.string() + "; the new keys last for this run");
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        Log::Warning("Input bindings: cannot replace " + file.string() + " (" + ec.message() +
                     "); the new keys last for this run");
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

void InputSettings::SetListener(Listener listener) { S().listener = std::move(listener); }

void InputSettings::Capture(InputDevice device) {
    S().capturing = device;
    S().captured.reset();
}

void InputSettings::CancelCapture() { S().capturing.reset(); }

std::optional<InputDevice> InputSettings::Capturing() { return S().capturing; }

std::optional<std::string> InputSettings::TakeCaptured() {
    std::optional<std::string> name = std::move(S().captured);
    // Moving from an optional leaves it engaged with a moved-from string, so without the reset the
    // next call would hand out a name again.
    S().captured.reset();
    return name;
}

bool InputSettings::Offer(InputDevice device, const std::string& name, bool isEscape) {
    State& s = S();
    if (!s.capturing) return false;
    // Escape, the other device or a control without a name stores nothing, yet the capture still
    // ends and the press is used up.
    if (device == *s.capturing && !isEscape && !name.empty()) s.captured = name;
    s.capturing.reset();
    return true;
}

void InputSettings::Reset() {
    State& s = S();
    s.bindings = InputBindings::Defaults();
    s.folder.clear();
    s.listener = nullptr;
    s.capturing.reset();
    s.captured.reset();
}

}  // namespace engine
