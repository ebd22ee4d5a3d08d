#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// A PNG read into memory as 8-bit RGBA (for tools and tests that look at written pictures).
class PngImage {
public:
    // False (and a log line) when the file cannot be read as a picture.
    bool Load(const std::filesystem::path& file);
    // True when a picture file may be decoded: a file within Resources::MAX_PICTURE_BYTES whose
    // header claims at most Resources::MAX_PICTURE_SIDE pixels either way; else false and logged.
    static bool SizeWithin(const std::filesystem::path& file);
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at x, y (origin top-left, as the file stores it).
    Color Pixel(int x, int y) const;
    // How many different colours the picture holds, counted up to `limit`.
    int DistinctColours(int limit = 256) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;  // 0xAARRGGBB
};

}  // namespace engine
