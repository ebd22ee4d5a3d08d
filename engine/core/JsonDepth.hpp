#pragma once
#include <string>
#include <string_view>

namespace engine {

// How deep the JSON the game reads may nest: files (levels, tilesets, stored trees, scenes, the
// atlas, the font, the key bindings) and network payloads. Deeper text is refused before it is
// parsed, so nothing built from it recurses past the stack.
class JsonDepth {
public:
    static constexpr int MAX_DEPTH = 64;

    // True when no array or object in the text lies deeper than `limit` (strings are skipped).
    static bool Within(std::string_view text, int limit = MAX_DEPTH);
    // The log line for text from `origin` that is nested too deeply.
    static std::string TooDeep(std::string_view origin, int limit = MAX_DEPTH);
};

}  // namespace engine
