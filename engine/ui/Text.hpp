#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Graphic.hpp"

namespace engine {

class BitmapFont;

// A text in the game's pixel font, laid out in its rectangle. `fontSize` is the line height in
// screen pixels (the font is scaled by fontSize / its line height); lines break at '\n' only.
// `text` is English (or a number or name); what is shown is its translation in the current
// language (Localization), looked up on every measure and draw, so a change of language shows at
// once. `translate` off shows `text` as it is (what the player typed).
class Text : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 32;
    Anchor alignment = Anchor::MiddleCenter;
    float lineSpacing = 1;
    bool translate = true;

    // What the text shows: the translation of `text`, or `text` itself.
    std::string_view Shown() const;

    float Scale() const;
    // Widest line and total height of the text, in screen pixels.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Where a caret after the last character goes, in a rectangle: bottom of the last line.
    Vec2 EndPosition(const ScreenRect& rect) const;

    void DrawGraphic(Renderer& renderer, const ScreenRect& rect) override;
    ScreenRect ShownRect(const ScreenRect& rect) const override;

private:
    // Where line `index` starts, with lines `lineScale` times the font's height apart.
    Vec2 LineOrigin(const ScreenRect& rect, int index, int lineCount, float width, float lineScale) const;
    int LineCount() const;
};

}  // namespace engine
