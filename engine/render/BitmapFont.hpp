#pragma once
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Math.hpp"

namespace engine {

class Renderer;

// The game's pixel font: fonts/pixel.png with fonts/pixel.json
//   {"image": "pixel.png", "lineHeight": 8, "baseline": 7, "glyphs": {"65": {"x","y","w","h","advance","yOffset"}}}
// keyed by code point. A glyph's picture is drawn with its top yOffset texels (default 0) below
// the top of the line. Without the font files every glyph is drawn as a plain box.
class BitmapFont {
public:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;
        int advance = 0;
        int yOffset = 0;
    };

    // The game's font, read from the asset root on first use (and again when the root changes).
    static BitmapFont& Global();
    static void ResetGlobal();

    bool LoadFile(const std::filesystem::path& json, const std::filesystem::path& sheet);
    bool loaded() const { return sheet_ >= 0; }
    int sheet() const { return sheet_; }  // a sheet id of SpriteAtlas::SheetId, -1 when not loaded
    int lineHeight() const { return lineHeight_; }
    int baseline() const { return baseline_; }
    // The glyph of a code point. One the font lacks is drawn as a plain box (the placeholder),
    // and the first time each is asked for, one log line names it.
    const Glyph& Find(char32_t codePoint) const;
    bool Has(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }
    // Width of one line of UTF-8 text in font texels (stops at a line break).
    int LineWidth(std::string_view utf8) const;
    // Draws one line with its top-left corner at `topLeft` (reference screen pixels), each texel
    // `scale.x` pixels wide and `scale.y` high.
    void DrawLine(Renderer& renderer, std::string_view utf8, Vec2 topLeft, Vec2 scale, Color color) const;

    // Decodes the next code point of UTF-8 text at `pos` and moves past it; bad bytes read as '?'.
    static char32_t NextCodePoint(std::string_view text, size_t& pos);

private:
    std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_set<char32_t> reported_;  // missing glyphs already named in the log
    Glyph box_{0, 0, 5, 7, 6, 1};
    int lineHeight_ = 8;
    int baseline_ = 7;
    int sheet_ = -1;
};

}  // namespace engine
