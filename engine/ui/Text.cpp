/*
 * Measures and draws text of one or more lines, aligned in a rectangle whose y axis points up.
 * Shown picks the translated or literal string, and measuring and drawing both split that string
 * at line breaks. LineOrigin turns an alignment and a line index into a position, which
 * DrawGraphic, EndPosition and ShownRect all use.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/render/BitmapFont.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float Text::Scale() const {
    const BitmapFont& font = BitmapFont::Global();
    // fontSize is the height of a line: size 32 with a font line of 16 gives a scale of 2. A
    // negative size counts as 0.
    return static_cast<float>(std::max(fontSize, 0)) / static_cast<float>(font.lineHeight());
}

std::string_view Text::Shown() const { return translate ? Localization::Translate(text) : std::string_view(text); }

int Text::LineCount() const {
    const std::string_view shown = Shown();
    return static_cast<int>(std::count(shown.begin(), shown.end(), '\n')) + 1;
}

float Text::PreferredWidth() const {
    const BitmapFont& font = BitmapFont::Global();
    const std::string_view shown = Shown();
    int widest = 0;
    // The test is <= so that an empty last line is visited too, in step with LineCount: "a"
    // followed by a break has two lines. After the last line, start is size + 1 and the loop ends.
    for (size_t start = 0; start <= shown.size();) {
        const size_t end = std::min(shown.find('\n', start), shown.size());
        widest = std::max(widest, font.LineWidth(shown.substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(widest) * Scale();
}

float Text::PreferredHeight() const {
    const float line = static_cast<float>(BitmapFont::Global().lineHeight()) * Scale();
    // The first line has its plain height and only the further ones are spaced: three lines of 20
    // at spacing 1.5 take 20 + 2 * 30 = 80.
    return line + static_cast<float>(LineCount() - 1) * line * lineSpacing;
}

Vec2 Text::LineOrigin(const ScreenRect& rect, int index, int lineCount, float width, float lineScale) const {
    const float line = static_cast<float>(BitmapFont::Global().lineHeight()) * lineScale;
    const float height = line + static_cast<float>(lineCount - 1) * line * lineSpacing;
    const int a = static_cast<int>(alignment);
    // The alignment's number is read as a 3 by 3 table: column 0 to 2 is left, centre, right and
    // row 0 to 2 is top, middle, bottom. Reordering the enum would break this.
    const int column = a % 3, row = a / 3;
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.w - width) / 2 : rect.x + rect.w - width;
    // The result is the top of the line. Two lines of 20 at spacing 1, in the middle of a box 100
    // high from y 0, start at 70 and 50.
    const float top = row == 0 ? rect.y + rect.h : row == 1 ? rect.y + (rect.h + height) / 2 : rect.y + height;
    return {x, top - static_cast<float>(index) * line * lineSpacing};
}

Vec2 Text::EndPosition(const ScreenRect& rect) const {
    const BitmapFont& font = BitmapFont::Global();
    const std::string_view shown = Shown();
    const size_t lastBreak = shown.rfind('\n');
    const std::string_view last = lastBreak == std::string::npos ? shown : shown.substr(lastBreak + 1);
    const float width = static_cast<float>(font.LineWidth(last)) * Scale();
    const int lines = LineCount();
    const Vec2 origin = LineOrigin(rect, lines - 1, lines, width, Scale());
    // Moves from the line's upper left to its lower right, where the caret of an InputField
    // stands.
    return {origin.x + width, origin.y - static_cast<float>(font.lineHeight()) * Scale()};
}

ScreenRect Text::ShownRect(const ScreenRect& rect) const {
    // Nothing shown still yields a point, the middle of the rectangle, with no size.
    if (text.empty() || fontSize <= 0) return {rect.x + rect.w / 2, rect.y + rect.h / 2, 0, 0};
    const float width = PreferredWidth(), height = PreferredHeight();
    // The widest line's width is used, so the box starts where that line starts and holds the
    // shorter ones.
    const Vec2 topLeft = LineOrigin(rect, 0, LineCount(), width, Scale());
    return {topLeft.x, topLeft.y - height, width, height};
}

void Text::DrawGraphic(Renderer& renderer, const ScreenRect& rect) {
    const Color c = DrawColor();
    if (c.a <= 0 || text.empty() || fontSize <= 0) return;
    const BitmapFont& font = BitmapFont::Global();
    const std::string_view shown = Shown();
    // The letters scale with their element, as a panel that shrinks or pops up around them does.
    const Vec2 element = RectTransform::SpaceOf(*gameObject()).scale;
    const Vec2 scale{Scale() * element.x, Scale() * element.y};
    const int lines = LineCount();
    int index = 0;
    for (size_t start = 0; start <= shown.size(); ++index) {
        const size_t end = std::min(shown.find('\n', start), shown.size());
        const std::string_view line = shown.substr(start, end - start);
        // Each line is measured by itself, so centred and right-aligned lines of different length
        // start at different x.
        const float width = static_cast<float>(font.LineWidth(line)) * scale.x;
        font.DrawLine(renderer, line, LineOrigin(rect, index, lines, width, scale.y), scale, c);
        start = end + 1;
    }
}

}  // namespace engine
