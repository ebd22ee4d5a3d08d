/*
 * Measures bracket nesting in a JSON text with one scan and no parsing, stopping at the first
 * bracket beyond the limit.
 */
#include "engine/core/JsonDepth.hpp"

namespace engine {

bool JsonDepth::Within(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" fails at its third bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string JsonDepth::TooDeep(std::string_view origin, int limit) {
    return std::string(origin) + " is nested deeper than " + std::to_string(limit) + " levels; not read";
}

}  // namespace engine
