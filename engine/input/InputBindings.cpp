/*
 * Maps SDL key codes, controller buttons and stick halves to the game's keys, with the player's
 * settings laid over a default table. Each binding is kept twice: as names, which ToJson writes
 * out, and as codes, which the For... lookups search. SetNames is the one place that changes both,
 * which keeps them in step. LoadOrCreate writes the defaults when there is no file and otherwise
 * passes the text to Parse, which starts from Defaults and replaces the actions the text lists.
 */
#include "engine/input/InputBindings.hpp"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {
// Must follow the order of the Key enum: Parse turns a position in this array straight into a Key,
// and KeyName does the reverse.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> KEY_NAMES = {
    "Left", "Right", "Up", "Down", "Space", "Jump", "Fire", "Escape", "Menu", "Enter", "Pause", "Submit", "Cancel"};

struct DefaultBinding {
    Key key;
    std::vector<std::string> keys;
    std::vector<std::string> gamepad;
};

// One physical control may serve several actions: Space stands under Space, Jump and Submit, so
// its key code leads to all three.
const std::vector<DefaultBinding>& DefaultTable() {
    static const std::vector<DefaultBinding> table = {
        {Key::Left, {"Left"}, {"dpleft", "leftx-"}},
        {Key::Right, {"Right"}, {"dpright", "leftx+"}},
        {Key::Up, {"Up"}, {"dpup", "lefty-"}},
        {Key::Down, {"Down"}, {"dpdown", "lefty+"}},
        {Key::Space, {"Space"}, {}},
        {Key::Jump, {"Space", "Z", "Up"}, {"a"}},
        {Key::Fire, {"X", "Left Ctrl"}, {"b", "x"}},
        {Key::Escape, {"Escape"}, {"back"}},
        // A keyboard's menu key is "Menu" wherever SDL names it; "Application" is unknown under X11.
        {Key::Menu, {"M", "Menu"}, {}},
        {Key::Enter, {"Return", "Keypad Enter"}, {}},
        {Key::Pause, {"P"}, {"start"}},
        {Key::Submit, {"Return", "Keypad Enter", "Space"}, {"a"}},
        {Key::Cancel, {}, {"b"}},
    };
    return table;
}

const std::vector<Key>& Lookup(const std::map<int, std::vector<Key>>& map, int code) {
    // Static, so that a reference to it can be returned for an unbound code.
    static const std::vector<Key> none;
    auto it = map.find(code);
    return it == map.end() ? none : it->second;
}

// Two names can resolve to the same code; the action must still be listed once for it.
void AddUnique(std::vector<Key>& keys, Key key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}
}  // namespace

const char* InputBindings::KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : "?";
}

// Replaces the whole binding of one action on one device; the other device's binding is untouched.
// An empty list therefore unbinds the action there. Names SDL does not know are logged and
// dropped, and the rest still take effect.
void InputBindings::SetNames(Device device, Key key, std::vector<std::string> names, std::string_view origin) {
    const auto k = static_cast<size_t>(key);
    auto& slot = device == Device::Keyboard ? keyNames_[k] : padNames_[k];
    auto& codes = device == Device::Keyboard ? keycodes_ : buttons_;
    // Forget the old binding of this action before taking the new one.
    for (auto* map : {&codes, &axes_}) {
        // The axes belong to the gamepad, so rebinding a keyboard key must not remove the action
        // from the sticks.
        if (device == Device::Keyboard && map == &axes_) continue;
        for (auto& [code, keys] : *map) std::erase(keys, key);
    }
    slot.clear();
    for (auto& name : names) {
        if (device == Device::Keyboard) {
            const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
            if (code == SDLK_UNKNOWN) {
                Log::Warning(std::string(origin) + ": unknown key \"" + name + "\" for " + KeyName(key));
                continue;
            }
            AddUnique(keycodes_[code], key);
        } else if (!name.empty() && (name.back() == '-' || name.back() == '+')) {
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.substr(0, name.size() - 1).c_str());
            if (axis == SDL_CONTROLLER_AXIS_INVALID) {
                Log::Warning(std::string(origin) + ": unknown gamepad axis \"" + name + "\" for " + KeyName(key));
                continue;
            }
            // Each axis takes two neighbouring codes, negative half first: for axis 1, "lefty-"
            // becomes 2 and "lefty+" becomes 3. ForAxis must use the same formula.
            AddUnique(axes_[axis * 2 + (name.back() == '+' ? 1 : 0)], key);
        } else {
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
            if (button == SDL_CONTROLLER_BUTTON_INVALID) {
                Log::Warning(std::string(origin) + ": unknown gamepad button \"" + name + "\" for " + KeyName(key));
                continue;
            }
            AddUnique(buttons_[button], key);
        }
        // Reached only by names that resolved, so an empty slot means that nothing is bound. Parse
        // relies on this for its final check.
        slot.push_back(name);
    }
}

InputBindings InputBindings::Defaults() {
    InputBindings b;
    for (auto& d : DefaultTable()) {
        b.SetNames(Device::Keyboard, d.key, d.keys, "default input bindings");
        b.SetNames(Device::Gamepad, d.key, d.gamepad, "default input bindings");
    }
    return b;
}

InputBindings InputBindings::Parse(std::string_view text, std::string_view origin) {
    InputBindings b = Defaults();
    // The nesting depth is checked before the parser is given the text.
    if (!JsonDepth::Within(text)) {
        Log::Error(JsonDepth::TooDeep(origin) + "; using the default input bindings");
        return b;
    }
    // The false turns exceptions off; broken text comes back as a discarded value, which is tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(std::string(origin) + ": not a JSON object; using the default input bindings");
        return b;
    }
    // The sections are independent: a missing or malformed one keeps its defaults while the other
    // is still applied.
    for (auto [section, device] : {std::pair{"keys", Device::Keyboard}, std::pair{"gamepad", Device::Gamepad}}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            Log::Warning(std::string(origin) + ": \"" + section + "\" is not an object; keeping its defaults");
            continue;
        }
        for (auto& [action, list] : it->items()) {
            const std::string& name = action;  // a structured binding cannot be captured everywhere
            // name is a std::string, so == compares the characters and not the pointers. The match
            // is case-sensitive.
            auto k = std::find_if(KEY_NAMES.begin(), KEY_NAMES.end(), [&](const char* n) { return name == n; });
            if (k == KEY_NAMES.end()) {
                Log::Warning(std::string(origin) + ": unknown action \"" + action + "\"");
                continue;
            }
            // One entry that is not a string rejects the whole list. An empty list passes and
            // unbinds the action.
            if (!list.is_array() || !std::all_of(list.begin(), list.end(), [](auto& v) { return v.is_string(); })) {
                Log::Warning(std::string(origin) + ": \"" + action + "\" is not a list of names; keeping its default");
                continue;
            }
            b.SetNames(device, static_cast<Key>(k - KEY_NAMES.begin()), list.template get<std::vector<std::string>>(), origin);
        }
    }
    // An action left with no key and no button could never be done, and Escape is the keyboard's
    // only way out: these keep their default keys.
    for (const DefaultBinding& d : DefaultTable()) {
        const auto k = static_cast<size_t>(d.key);
        // Escape needs a keyboard key even when a button is bound to it; for other actions either
        // device will do. With "Jump": [] under "keys", Jump stays off the keyboard because button
        // "a" remains, while "Space": [] gets its key back, having no button by default.
        if (!b.keyNames_[k].empty() || (d.key != Key::Escape && !b.padNames_[k].empty())) continue;
        Log::Warning(std::string(origin) + ": " + KeyName(d.key) + " has no key; keeping its default keys");
        b.SetNames(Device::Keyboard, d.key, d.keys, origin);
    }
    return b;
}

std::string InputBindings::ToJson() const {
    // The ordered variant keeps insertion order, so the actions appear in the order of the enum
    // and not alphabetically.
    nlohmann::ordered_json doc;
    doc["keys"] = nlohmann::ordered_json::object();
    doc["gamepad"] = nlohmann::ordered_json::object();
    // Unbound actions are written too, as empty lists, so the player sees each action name that
    // can be set.
    for (size_t i = 0; i < KEY_COUNT; ++i) {
        doc["keys"][KEY_NAMES[i]] = keyNames_[i];
        doc["gamepad"][KEY_NAMES[i]] = padNames_[i];
    }
    return doc.dump(2) + "\n";
}

InputBindings InputBindings::LoadOrCreate(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        InputBindings defaults = Defaults();
        std::filesystem::create_directories(dataDir, ec);
        std::ofstream out(file, std::ios::binary);
        out << defaults.ToJson();
        // A stream that failed to open ignores the write and stays failed, so this one test covers
        // that case too. The game goes on with the defaults in memory.
        if (!out) Log::Warning("Input bindings: cannot write " + file.string() + "; using the defaults");
        return defaults;
    }
    auto text = Resources::ReadText(file, Resources::MAX_SETTINGS_BYTES);
    // A file that exists but cannot be read is not overwritten.
    if (!text) return Defaults();
    return Parse(*text, file.string());
}

const std::vector<Key>& InputBindings::ForKeycode(int keycode) const { return Lookup(keycodes_, keycode); }
const std::vector<Key>& InputBindings::ForButton(int button) const { return Lookup(buttons_, button); }
const std::vector<Key>& InputBindings::ForAxis(int axis, bool positive) const {
    return Lookup(axes_, axis * 2 + (positive ? 1 : 0));
}

}  // namespace engine
