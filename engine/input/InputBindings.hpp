#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.hpp"

namespace engine {

// Which keyboard keys and gamepad controls press which of the game's keys. The player can remap
// them in input.json in the configuration folder (UserFolders), written with the defaults on first
// start:
//
//   {"keys":    {"Jump": ["Space", "Z", "Up"], "Fire": ["X", "Left Ctrl"], ...},
//    "gamepad": {"Left": ["dpleft", "leftx-"], "Jump": ["a"], ...}}
//
// Keyboard names are SDL's key names, gamepad names SDL's game-controller button names, or an
// axis name followed by "-" or "+" for one half of a stick. An action the file does not mention
// keeps its default; an empty list unbinds it. Unknown names are logged and skipped.
class InputBindings {
public:
    static constexpr const char* FILE_NAME = "input.json";

    static InputBindings Defaults();
    // Reads DIR/input.json, writing the defaults there first when there is none. A broken file is
    // logged and left alone; the defaults are used instead.
    static InputBindings LoadOrCreate(const std::filesystem::path& dataDir);
    // Reads the settings text; `origin` names it in log lines.
    static InputBindings Parse(std::string_view text, std::string_view origin);
    std::string ToJson() const;

    // The game keys an SDL key code, game-controller button or stick half presses.
    const std::vector<Key>& ForKeycode(int keycode) const;
    const std::vector<Key>& ForButton(int button) const;
    const std::vector<Key>& ForAxis(int axis, bool positive) const;

    static const char* KeyName(Key key);

private:
    enum class Device { Keyboard, Gamepad };
    static constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);

    void SetNames(Device device, Key key, std::vector<std::string> names, std::string_view origin);

    std::array<std::vector<std::string>, KEY_COUNT> keyNames_;
    std::array<std::vector<std::string>, KEY_COUNT> padNames_;
    std::map<int, std::vector<Key>> keycodes_;
    std::map<int, std::vector<Key>> buttons_;
    std::map<int, std::vector<Key>> axes_;  // axis * 2 + (positive ? 1 : 0)
};

}  // namespace engine
