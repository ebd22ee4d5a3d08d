#include "engine/platform/UserFolders.hpp"

#include <cstdlib>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
// $VARIABLE/bricklands, or ~/FALLBACK/bricklands; the XDG rules ignore relative values.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::filesystem::path(xdg) / "bricklands";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / fallback / "bricklands";
    }
    return std::filesystem::current_path() / "bricklands-data";
}
}  // namespace

UserFolders UserFolders::Find(const std::filesystem::path& dataDirOption) {
    std::filesystem::path own = dataDirOption;
    if (own.empty()) {
        if (const char* env = std::getenv("BRICKLANDS_DATA_DIR"); env && *env) own = env;
    }
    if (!own.empty()) return {own, own};
    return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CONFIG_HOME", ".config")};
}

std::filesystem::path UserFolders::ConfigFolderFor(std::string_view name) const {
    if (data == config) return config;
    const std::filesystem::path from = data / std::string(name), to = config / std::string(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec) || std::filesystem::exists(to, ec)) return config;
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
