#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Unpacks deflate data (RFC 1951) in its zlib (RFC 1950) or gzip (RFC 1952) wrapping, as Tiled
// writes compressed tile layers. Output beyond `limit` bytes counts as broken input, so a small
// file cannot make a huge allocation.
class Inflate {
public:
    static std::optional<std::vector<std::uint8_t>> Zlib(const std::vector<std::uint8_t>& in, std::size_t limit);
    static std::optional<std::vector<std::uint8_t>> Gzip(const std::vector<std::uint8_t>& in, std::size_t limit);
    // Bare deflate data from `offset` on.
    static std::optional<std::vector<std::uint8_t>> Raw(const std::vector<std::uint8_t>& in, std::size_t offset,
                                                        std::size_t limit);
};

}  // namespace engine
