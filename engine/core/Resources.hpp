#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game's assets live: assets/ beside the binary (the build tree), or
// ../share/bricklands/assets (an installed tree), or a folder set explicitly (tests).
class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // The file of an asset path relative to the root ("scenes/HOME.json").
    static std::filesystem::path File(std::string_view relative);
    // The whole file as text, or nullopt (and a log line naming it) when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
};

}  // namespace engine
