/*
 * Chooses the data and configuration folders and moves a settings file from the first to the
 * second when needed. Find tries the option, then the program's variable, then the XDG folders;
 * ConfigFolderFor relies on its result, where equal paths mean that one folder serves both. Find
 * itself creates nothing; the configuration folder is made only when there is a file to move.
 */
#include "engine/platform/UserFolders.hpp"

#include <cstdlib>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/AppIdentity.hpp"

namespace engine {
namespace {
// $VARIABLE/NAME, or ~/FALLBACK/NAME; the XDG rules ignore relative values.
std::filesystem::path XdgFolder(const char* variable, const char* fallback, const std::string& name) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / fallback / name;
    // With neither variable usable, data and config both become this path under the working
    // directory.
    return std::filesystem::current_path() / (name + "-data");
}
}  // namespace

UserFolders UserFolders::Find(const std::filesystem::path& dataDirOption) {
    const AppIdentity& app = AppIdentity::Get();
    std::filesystem::path own = dataDirOption;
    if (own.empty() && !app.dataDirVariable.empty()) {
        if (const char* env = std::getenv(app.dataDirVariable.c_str()); env && *env) own = env;
    }
    if (!own.empty()) return {own, own};
    return {XdgFolder("XDG_DATA_HOME", ".local/share", app.name), XdgFolder("XDG_CONFIG_HOME", ".config", app.name)};
}

std::filesystem::path UserFolders::ConfigFolderFor(std::string_view name) const {
    if (data == config) return config;
    const std::filesystem::path from = data / std::string(name), to = config / std::string(name);
    std::error_code ec;
    // A file already in the configuration folder wins, and the old one is left untouched.
    if (!std::filesystem::is_regular_file(from, ec) || std::filesystem::exists(to, ec)) return config;
    // An error here is overwritten by rename's, which fails too when the folder is missing.
    std::filesystem::create_directories(config, ec);
    std::filesystem::rename(from, to, ec);
    if (ec) {
        // Another file system: copy, and remove the old one only once the copy is whole.
        ec.clear();
        if (std::filesystem::copy_file(from, to, ec) && !ec) std::filesystem::remove(from, ec);
    }
    if (ec) {
        Log::Warning("Settings: cannot move " + from.string() + " to " + to.string() + " (" + ec.message() +
                     "); it is read from the old place this time");
        return data;
    }
    Log::Info("Settings: moved " + from.string() + " to " + to.string());
    return config;
}

}  // namespace engine
