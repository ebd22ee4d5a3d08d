#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Unpacks compressed tile layers as Tiled writes them: deflate in its zlib or gzip wrapping
// (told apart by their headers, the checksum of either checked) and zstd (its checksum checked
// when the frame carries one). Output beyond `limit` bytes, or bytes after the end of the stream,
// count as broken input, so a small file cannot make a huge allocation. On failure `error` tells
// why, in zlib's or zstd's words.
class Decompress {
public:
    static std::optional<std::string> Deflated(std::string_view in, std::size_t limit, std::string& error);
    static std::optional<std::string> Zstd(std::string_view in, std::size_t limit, std::string& error);
};

}  // namespace engine
