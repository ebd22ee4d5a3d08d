/*
 * Loads a pixel font from a JSON description and a picture, measures lines of UTF-8 text and draws
 * them glyph by glyph. LineWidth and DrawLine walk a text the same way: NextCodePoint decodes,
 * Find looks the glyph up, and the position moves on by its advance, so a measured line and a
 * drawn one agree. Bad bytes become '?' and unknown code points the box, so drawing has no error
 * path. One shared font is kept together with the asset root it was read from.
 */
#include "engine/render/BitmapFont.hpp"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"

namespace engine {
namespace {
std::unique_ptr<BitmapFont> gGlobal;
std::filesystem::path gGlobalRoot;

// "U+1EA0 'Ạ'": the code point and, when it is printable, the character itself.
std::string Name(char32_t codePoint) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    std::string name = hex;
    if (codePoint < 0x20 || codePoint == 0x7f || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return name;
    std::string utf8;
    if (codePoint < 0x80) {
        utf8 += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
        utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (codePoint >> 18));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return name + " '" + utf8 + "'";
}
}

BitmapFont& BitmapFont::Global() {
    // A change of root replaces the font object, so a reference from an earlier call must not be
    // kept across it.
    if (!gGlobal || gGlobalRoot != Resources::Root()) {
        gGlobalRoot = Resources::Root();
        gGlobal = std::make_unique<BitmapFont>();
        gGlobal->LoadFile(Resources::File("fonts/pixel.json"), Resources::File("fonts/pixel.png"));
    }
    return *gGlobal;
}

void BitmapFont::ResetGlobal() { gGlobal.reset(); }

bool BitmapFont::LoadFile(const std::filesystem::path& json, const std::filesystem::path& sheet) {
    std::error_code ec;
    if (!std::filesystem::exists(json, ec)) {
        Log::Warning("BitmapFont: no font at " + json.string() + ", texts show as boxes");
        return false;
    }
    auto text = Resources::ReadText(json);
    if (!text) return false;
    if (!JsonDepth::Within(*text)) {
        Log::Error("BitmapFont: " + JsonDepth::TooDeep(json.string()));
        return false;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches. Up to here a failed load has left the font as it was.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("glyphs") || !doc["glyphs"].is_object()) {
        Log::Error("BitmapFont: " + json.string() + " is not a font description");
        return false;
    }
    lineHeight_ = std::max(1, doc.value("lineHeight", 8));
    baseline_ = doc.value("baseline", lineHeight_ - 1);
    glyphs_.clear();
    reported_.clear();
    for (auto& [key, g] : doc["glyphs"].items()) {
        char32_t codePoint = 0;
        try {
            // Keys are decimal: "7840" becomes U+1EA0. stoul throws on text without a leading
            // number or out of range, and then just that glyph is skipped.
            codePoint = static_cast<char32_t>(std::stoul(key));
        } catch (const std::exception&) {
            Log::Error("BitmapFont: " + json.string() + ": glyph key " + key + " is not a code point");
            continue;
        }
        if (!g.is_object()) continue;
        Glyph glyph{g.value("x", 0), g.value("y", 0), g.value("w", 0), g.value("h", 0), g.value("advance", 0), g.value("yOffset", 0)};
        // A missing or zero advance leaves one empty texel after the picture: w 5 gives 6.
        if (glyph.advance <= 0) glyph.advance = glyph.w + 1;
        glyphs_[codePoint] = glyph;
    }
    // The description may name its picture (beside it); else the given sheet is used.
    const auto image = doc.find("image");
    const std::filesystem::path picture = image != doc.end() && image->is_string() ? json.parent_path() / image->get<std::string>() : sheet;
    sheet_ = SpriteAtlas::SheetId(picture.lexically_normal().string());
    return true;
}

const BitmapFont::Glyph& BitmapFont::Find(char32_t codePoint) const {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
    // insert reports true just the first time, which keeps a text drawn every frame from flooding
    // the log. A font that did not load stays quiet here.
    if (loaded() && reported_.insert(codePoint).second) Log::Warning("BitmapFont: no glyph for " + Name(codePoint) + ", drawn as a box");
    return box_;
}

// The caller must keep pos below text.size(), as the first byte is read unchecked.
char32_t BitmapFont::NextCodePoint(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'?';
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following bytes. E1
    // BA A0 gives 1, then 0x7A, then 0x1EA0.
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so a letter after a cut-off sequence is
        // still decoded by the next call.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return U'?';
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return cp;
}

int BitmapFont::LineWidth(std::string_view utf8) const {
    int width = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, pos);
        if (cp == U'\n') break;
        width += Find(cp).advance;
    }
    return width;
}

void BitmapFont::DrawLine(Renderer& renderer, std::string_view utf8, Vec2 topLeft, Vec2 scale, Color color) const {
    float x = topLeft.x;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, pos);
        if (cp == U'\n') break;
        const Glyph& g = Find(cp);
        // Screen y grows upwards, so going down the line subtracts. With topLeft.y 100, scale 2,
        // yOffset 1 and h 7, the top is 98 and dest.y is 84.
        const float top = topLeft.y - static_cast<float>(g.yOffset) * scale.y;
        const ScreenRect dest{x, top - static_cast<float>(g.h) * scale.y, static_cast<float>(g.w) * scale.x,
                              static_cast<float>(g.h) * scale.y};
        // Find returns box_ itself for a missing glyph, so comparing addresses tells it from a
        // real glyph of the same size.
        if (&g == &box_ || sheet_ < 0) {
            if (cp != U' ') renderer.FillRect(dest, color);
        } else {
            renderer.DrawTexels(sheet_, g.x, g.y, g.w, g.h, dest, color);
        }
        x += static_cast<float>(g.advance) * scale.x;
    }
}

}  // namespace engine
