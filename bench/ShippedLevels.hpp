#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// The shipped levels as the benchmarks see them: the asset folder of the source tree, and the
// level that stands for the largest, the biggest Level<n>.tmj file, as the peak-memory run of
// ./benchmark picks it.
namespace bench {

inline std::filesystem::path Assets() { return std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets"; }

inline std::filesystem::path LevelFile(int level) {
    return Assets() / "levels" / ("Level" + std::to_string(level) + ".tmj");
}

// The number of the largest level; 0 when there is none.
inline int LargestLevel() {
    int best = 0;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets() / "levels")) {
        const std::string name = entry.path().stem().string();
        const bool numbered = name.size() > 5 && name.rfind("Level", 0) == 0 &&
                              name.find_first_not_of("0123456789", 5) == std::string::npos;
        if (entry.path().extension() != ".tmj" || !numbered) continue;
        const std::uintmax_t size = entry.file_size();
        if (size > bestSize) {
            bestSize = size;
            best = std::stoi(name.substr(5));
        }
    }
    return best;
}

}  // namespace bench
