/*
 * Draws a sprite, or a plain box when no sprite is named, whole, partly filled or cut into nine
 * slices. DrawGraphic looks the picture up through frame(), which caches the atlas's answer, and
 * then picks one way to draw. The filled branch comes first and returns, so a filled picture is
 * not sliced.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/render/SpriteAtlas.hpp"

namespace engine {

void Image::SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    // Forces the next frame() call to look the new name up; otherwise the old picture would stay
    // until the atlas generation changed.
    frameGeneration_ = -1;
}

const SpriteFrame* Image::frame() const {
    // The cached pointer is used only while the atlas generation stands. A failed lookup is cached
    // too, so a missing sprite is not searched for on each draw.
    if (frameGeneration_ != SpriteAtlas::Generation()) {
        frame_ = SpriteAtlas::Global().FindFrame(sprite_);
        frameGeneration_ = SpriteAtlas::Generation();
    }
    return frame_;
}

void Image::DrawGraphic(Renderer& renderer, const ScreenRect& rect) {
    const Color c = DrawColor();
    if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    const SpriteFrame* f = frame();
    // An empty name means a colour box on purpose; a name without a frame gets the placeholder
    // look.
    const bool missing = !sprite_.empty() && !f;
    if (type == Type::Filled) {
        const float amount = Clamp01(fillAmount);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            renderer.DrawFrameRadial(f, rect, missing ? Renderer::PLACEHOLDER_COLOR : c, amount, fillOrigin, fillClockwise);
            return;
        }
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromFar = fillOrigin == 1;  // from the right, or from the top
        // The rectangle and the texture range are cut alike, so the picture is revealed rather
        // than squeezed. At amount 0.25 from the right, a box at x 100, 200 wide, becomes x 250,
        // 50 wide, with u from 0.75 to 1.
        ScreenRect part = rect;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (horizontal) {
            part.w = rect.w * amount;
            if (fromFar) part.x = rect.x + rect.w - part.w;
            if (fromFar) u0 = 1 - amount; else u1 = amount;
        } else {
            part.h = rect.h * amount;
            if (fromFar) part.y = rect.y + rect.h - part.h;
            if (fromFar) v0 = 1 - amount; else v1 = amount;
        }
        if (f)
            renderer.DrawFramePart(*f, u0, v0, u1, v1, part, c);
        else
            renderer.FillRect(part, missing ? Renderer::PLACEHOLDER_COLOR : c);
        return;
    }
    if (missing) {
        renderer.DrawPlaceholder(rect);
    } else if (!f) {
        renderer.FillRect(rect, c);
    } else if (f->sliced) {
        DrawSliced(renderer, *f, rect, c);
    } else {
        renderer.DrawFrame(*f, rect, c);
    }
}

void Image::DrawSliced(Renderer& renderer, const SpriteFrame& f, const ScreenRect& rect, Color c) const {
    // Left and top take their share first and right and bottom get what remains, so the middle
    // never has a negative size.
    const int l = std::min(f.border[0], f.w), t = std::min(f.border[1], f.h);
    const int r = std::min(f.border[2], f.w - l), b = std::min(f.border[3], f.h - t);
    // Borders shrink together when the rectangle is smaller than they are.
    float k = SCREEN_PIXELS_PER_UNIT / SpriteAtlas::Global().pixelsPerUnit();
    // Borders of 4 + 4 texels at k = 4 need 32 pixels; in a width of 20, k drops to 2.5. The
    // height can only lower it further, and one k for both axes keeps the corners' proportions.
    if ((l + r) * k > rect.w && l + r > 0) k = rect.w / static_cast<float>(l + r);
    if ((t + b) * k > rect.h && t + b > 0) k = std::min(k, rect.h / static_cast<float>(t + b));
    const float xs[4] = {rect.x, rect.x + l * k, rect.x + rect.w - r * k, rect.x + rect.w};
    const float ys[4] = {rect.y + rect.h, rect.y + rect.h - t * k, rect.y + b * k, rect.y};  // top to bottom
    const int tx[4] = {f.x, f.x + l, f.x + f.w - r, f.x + f.w};
    const int ty[4] = {f.y, f.y + t, f.y + f.h - b, f.y + f.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int tw = tx[col + 1] - tx[col], th = ty[row + 1] - ty[row];
            const float w = xs[col + 1] - xs[col], h = ys[row] - ys[row + 1];
            // A side without a border, or a middle squeezed out by the borders, leaves an empty
            // slice.
            if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) continue;
            renderer.DrawTexels(f.sheet, tx[col], ty[row], tw, th, {xs[col], ys[row + 1], w, h}, c);
        }
    }
}

}  // namespace engine
