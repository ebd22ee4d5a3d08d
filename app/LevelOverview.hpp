#pragma once
#include <filesystem>

// Draws a whole level into one picture with the game's own renderer: the level is shown as the
// session builds it, before anything moves, in stretches the width of the screen laid side by
// side. Returns false (with a message) when the level or the picture cannot be made.
namespace LevelOverview {

bool Write(int level, const std::filesystem::path& file);

}  // namespace LevelOverview
