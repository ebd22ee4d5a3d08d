#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
struct InputRecording;
}

// Plays the replay of every level headless, each in a forked copy of this process so that several
// play at once, and prints one line per level and a last line "N passed, M
// failed". A level passes when its replay wins it; a replay that is missing, broken, of another
// level or does not win fails. Returns the number of failures.
namespace LevelVerifier {

int Run(const std::filesystem::path& replays, int firstLevel, int lastLevel, int parallel, std::ostream& out);
// Plays every level's replay twice, each in a fresh copy: as recorded and with the fire key never
// held. Prints both lines of every level whose attempt comes to something else without fire (its
// end, score, coins, stars, frames or kills; the bullet count is left out), then "K of N levels
// change without fire". Returns K.
int CompareWithoutFire(const std::filesystem::path& replays, int firstLevel, int lastLevel, int parallel,
                       std::ostream& out);
// The line of a recording played to its end ("level N: WIN score S ..."), in this process (each
// attempt in a runtime of its own) or in a forked copy of it.
std::string Play(const engine::InputRecording& recording);
std::string PlayInFork(const engine::InputRecording& recording);

}  // namespace LevelVerifier
