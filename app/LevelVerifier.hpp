#pragma once
#include <filesystem>
#include <iosfwd>

// Plays the replay of every level headless, each in a fresh copy of this process (fresh player
// data and class-wide state), and prints one line per level and a last line "N passed, M
// failed". A level passes when its replay wins it. Returns the number of failures.
namespace LevelVerifier {

int Run(const std::filesystem::path& replays, int firstLevel, int lastLevel, int parallel, std::ostream& out);

}  // namespace LevelVerifier
