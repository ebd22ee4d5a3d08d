/*
 * Computes the samples in memory, then writes a 44-byte header and the data in file order,
 * creating the parent folder first. The header's sizes follow from the sample count, so nothing is
 * patched afterwards.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Writes a mono 16-bit PCM WAV of a quiet tone lasting `seconds`, for tests that need sounds.
inline void WriteWav(const std::filesystem::path& file, double seconds, int rate = 22050) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate + 0.5);
    std::vector<std::int16_t> data(samples);
    for (std::uint32_t i = 0; i < samples; ++i) data[i] = static_cast<std::int16_t>(800 * std::sin(i * 0.05));
    // The bytes go out in the machine's own order, which fits WAV on a little-endian machine.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const std::uint32_t bytes = samples * 2;
    out.write("RIFF", 4);
    // Counts all but the first 8 bytes: one second at 22050 has 44100 data bytes and gives 44136.
    u32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, static_cast<std::uint32_t>(rate));
    u32(out, static_cast<std::uint32_t>(rate) * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
}
