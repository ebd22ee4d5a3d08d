#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.hpp"

namespace engine {

// The inputs of a played attempt, frame by frame: the keys held and the pointer events of each
// frame, with the level and the random seed of the run, so a deterministic simulation plays it
// again exactly. Stored as text:
//
//   bricklands-replay 1
//   level 1
//   seed 12345
//   frames 3600
//   feel ledge-grace 6 jump-buffer 6
//   f 0 k 0
//   f 12 k 2
//   f 40 p d 0 310.5 120 p u 0 310.5 120
//   end
//
// A frame line is written when the keys held change or pointer events happen ("p d|m|u finger x
// y"); frames between keep the last keys. "end" closes a complete file. The optional feel line
// holds the game's settings of how its controls respond that the attempt was played with, by name
// with a whole number each (the game says what a missing line means).
struct InputRecording {
    struct Frame {
        long long index = 0;
        std::uint32_t keys = 0;  // bit k: Key k held
        std::vector<PointerEvent> pointers;
    };

    int level = 0;
    std::uint64_t seed = 0;
    long long frames = 0;
    // The feel line's names and values, in order; empty when the file has none.
    std::vector<std::pair<std::string, int>> feel;
    std::vector<Frame> changes;  // in frame order

    std::string ToText() const;
    bool Save(const std::filesystem::path& file) const;
    // Nullopt and `error` on a file that is not a complete recording (bad header, broken feel
    // line, broken or out-of-order line, missing end).
    static std::optional<InputRecording> Parse(const std::string& text, std::string& error);
    static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string& error);

    static std::uint32_t HeldKeys();
};

}  // namespace engine
