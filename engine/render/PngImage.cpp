/*
 * Decodes a picture file into a plain array of 32-bit pixels that can be inspected without a
 * renderer. Load first asks SizeWithin, which reads just the header, so that an oversized picture
 * is turned down before memory is spent on decoding it. A failed Load leaves an empty picture of
 * size 0x0.
 */
#include "engine/render/PngImage.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {

bool PngImage::SizeWithin(const std::filesystem::path& file) {
    if (!Resources::SizeWithin(file, Resources::MAX_PICTURE_BYTES)) return false;
    // The signature (8 bytes), then the IHDR chunk: length, type, width and height (big-endian).
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < static_cast<std::streamsize>(sizeof header) || !std::equal(SIGNATURE, SIGNATURE + 8, header)) {
        return true;  // not a PNG: the decoder says what it is
    }
    // Puts four bytes together, highest first: 00 00 05 00 is 1280. Each is widened to 32 bits
    // before shifting, so a top byte above 0x7F does not overflow a signed int.
    const auto side = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    const std::uint32_t w = side(16), h = side(20);
    const auto limit = static_cast<std::uint32_t>(Resources::MAX_PICTURE_SIDE);
    if (w > limit || h > limit) {
        Log::Error("PngImage: " + file.string() + " claims " + std::to_string(w) + "x" + std::to_string(h) +
                   " pixels, more than " + std::to_string(limit) + " either way; not read");
        return false;
    }
    return true;
}

bool PngImage::Load(const std::filesystem::path& file) {
    width_ = height_ = 0;
    pixels_.clear();
    if (!SizeWithin(file)) return false;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error("PngImage: cannot read " + file.string() + ": " + IMG_GetError());
        return false;
    }
    // Whatever layout the file uses, one format is kept, so Pixel needs a single way of unpacking.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        Log::Error("PngImage: cannot convert " + file.string() + ": " + SDL_GetError());
        return false;
    }
    width_ = argb->w;
    height_ = argb->h;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        // Rows lie pitch bytes apart, which may be more than width * 4, so they are copied one by
        // one into an array without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + width_, pixels_.begin() + static_cast<long>(y) * width_);
    }
    SDL_FreeSurface(argb);
    return true;
}

Color PngImage::Pixel(int x, int y) const {
    // Outside the picture, and so anywhere in an empty one, the answer is transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // 0xFF8000FF unpacks to red 0.502, green 0, blue 1 and alpha 1.
    const std::uint32_t p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return {static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

int PngImage::DistinctColours(int limit) const {
    std::vector<std::uint32_t> seen;
    for (std::uint32_t p : pixels_) {
        // A plain search is enough because stopping at the limit keeps the list short. Alpha
        // counts too: the same colour at two opacities is two entries.
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
            seen.push_back(p);
            if (static_cast<int>(seen.size()) >= limit) break;
        }
    }
    return static_cast<int>(seen.size());
}

}  // namespace engine
