#pragma once
#include <cstdint>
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
    // The most the game reads of one file, by kind; larger files are refused with a log line, so a
    // file linked to an endless device or a hostile size never stalls or exhausts the game.
    // The shipped files are far smaller (a level under 200 KB, a picture under 100 KB).
    static constexpr std::uintmax_t MAX_ASSET_TEXT_BYTES = 8u << 20;  // levels, tilesets, trees, scenes, atlas, font
    static constexpr std::uintmax_t MAX_SETTINGS_BYTES = 1u << 20;    // input.json in the data folder
    static constexpr std::uintmax_t MAX_REPLAY_BYTES = 16u << 20;     // a recorded attempt
    static constexpr std::uintmax_t MAX_PICTURE_BYTES = 32u << 20;    // a PNG sheet
    static constexpr int MAX_PICTURE_SIDE = 8192;                     // pixels, either way
    static constexpr std::uintmax_t MAX_SOUND_BYTES = 64u << 20;      // a WAV clip or track

    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // The file of an asset path relative to the root ("scenes/HOME.json").
    static std::filesystem::path File(std::string_view relative);
    // The first of these asset files that is missing, empty or cannot be read, or nothing.
    static std::optional<std::filesystem::path> FirstUnreadable(const std::vector<std::string>& relative);
    // The whole file as text, or nullopt (and a log line naming it) when it cannot be read or
    // holds more than `maxBytes`.
    static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                               std::uintmax_t maxBytes = MAX_ASSET_TEXT_BYTES);
    // True when the file may be handed to a reader of its own (SDL's picture and sound loaders):
    // a regular file of at most `maxBytes`; otherwise false and a log line naming it.
    static bool SizeWithin(const std::filesystem::path& file, std::uintmax_t maxBytes);
};

}  // namespace engine
