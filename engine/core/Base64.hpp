#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Base64 of the standard alphabet with '=' padding, the one codec the level reader and the
// protected preferences share.
class Base64 {
public:
    // One line, no wrapping.
    static std::string Encode(std::string_view bytes);
    // Accepts whitespace anywhere (openssl wraps its output at 64 columns, editors at others);
    // nothing for any other character outside the alphabet, '=' before the end, or a length that
    // is not whole groups of four.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
