#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game's assets live: BRICKLANDS_ASSETS, or assets/ beside the binary (the build tree),
// or the installed data folder (share/bricklands, found relative to the binary's folder), or a
// folder set explicitly (tests).
class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // The file of an asset path relative to the root ("scenes/HOME.json").
    static std::filesystem::path File(std::string_view relative);
    // The first of these asset files that is missing, empty or cannot be read, or nothing.
    static std::optional<std::filesystem::path> FirstUnreadable(const std::vector<std::string>& relative);
    // The whole file as text, or nullopt (and a log line naming it) when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
};

}  // namespace engine
