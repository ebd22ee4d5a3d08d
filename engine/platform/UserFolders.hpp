#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Where the player's files go, under the program's name (AppIdentity). Saves (prefs.db, the
// analytics log, screenshots) in the data folder, $XDG_DATA_HOME/NAME (~/.local/share/NAME);
// settings (input.json) in the configuration folder, $XDG_CONFIG_HOME/NAME (~/.config/NAME). A
// folder given with --data-dir, or in the program's data folder variable, holds both, so such a
// run touches nothing else.
struct UserFolders {
    std::filesystem::path data;
    std::filesystem::path config;

    // `dataDirOption`: --data-dir's folder, or empty.
    static UserFolders Find(const std::filesystem::path& dataDirOption);
    // The folder to read the settings file `name` from. Settings were once kept with the saves:
    // data/name is moved into the configuration folder when only the old one exists (logged);
    // when it cannot be moved, it is read where it is.
    std::filesystem::path ConfigFolderFor(std::string_view name) const;
};

}  // namespace engine
