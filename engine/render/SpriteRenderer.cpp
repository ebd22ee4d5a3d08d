/*
 * Places one atlas picture in the world and hands it to the renderer in screen coordinates. The
 * picture is known by name and by a cached frame pointer, which is good only while its stored
 * generation matches the atlas's; frame() renews it by name when they differ. Draw builds its
 * screen rectangle from WorldBounds, so size, pivot and flips are worked out there.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"

namespace engine {

void SpriteRenderer::SetSprite(std::string name) {
    if (name == sprite_ && frameGeneration_ == SpriteAtlas::Generation()) return;
    sprite_ = std::move(name);
    // The atlas's counter starts at 0 and goes up, so -1 forces a lookup at the next frame().
    frameGeneration_ = -1;
}

void SpriteRenderer::SetFrame(const SpriteFrame* frame) {
    // The animator shows its frame every frame: the same one again costs nothing.
    if (frame == frame_ && frame && frameGeneration_ == SpriteAtlas::Generation()) return;
    frame_ = frame;
    sprite_ = frame ? frame->name : std::string();
    frameGeneration_ = SpriteAtlas::Generation();
}

const SpriteFrame* SpriteRenderer::frame() const {
    if (frameGeneration_ != SpriteAtlas::Generation()) {
        frame_ = SpriteAtlas::Global().FindFrame(sprite_);
        // Read after Global(), which may itself load the atlas and raise the counter; a value
        // taken earlier would be stale at once.
        frameGeneration_ = SpriteAtlas::Generation();
    }
    return frame_;
}

Bounds SpriteRenderer::WorldBounds() const {
    const SpriteFrame* f = frame();
    const float ppu = SpriteAtlas::Global().pixelsPerUnit();
    const Vec3 scale = transform().lossyScale();
    // A missing picture is a one-unit box about the pivot.
    const float w = (f ? static_cast<float>(f->w) / ppu / f->formScaleX : 1) * std::abs(scale.x);
    // At 16 texels a unit, a picture 24 high with a formScaleY of 1.5 is 1 unit high, and 1.5
    // units on an object scaled by 1.5.
    const float h = (f ? static_cast<float>(f->h) / ppu / f->formScaleY : 1) * std::abs(scale.y);
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    float px = f ? f->pivotX : 0.5f, py = f ? f->pivotY : 0.5f;
    // Mirroring moves the pivot to the other side of the box: 0.25 becomes 0.75.
    if (fx) px = 1 - px;
    if (fy) py = 1 - py;
    const Vec3 p = transform().position();
    const Vec2 centre{p.x + (0.5f - px) * w, p.y + (0.5f - py) * h};
    // The bottom edge is taken before drawScale, so a squash to half of a 3-unit box lowers its
    // top by 1.5 and leaves its foot in place.
    const float bottom = centre.y - h / 2;
    const float dw = w * std::abs(drawScale.x), dh = h * std::abs(drawScale.y);
    return {{centre.x, bottom + dh / 2}, {dw, dh}};
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera) {
    if (sprite_.empty() && !frame_) return;
    const SpriteFrame* f = frame();
    const Bounds b = WorldBounds();
    const float ppp = camera.PixelsPerUnit();
    const Vec3 screenCentre = camera.WorldToScreenPoint(Vec3(b.center));
    const ScreenRect dest{screenCentre.x - b.size.x * ppp / 2, screenCentre.y - b.size.y * ppp / 2, b.size.x * ppp, b.size.y * ppp};
    if (dest.x > Renderer::REFERENCE_WIDTH + dest.w + dest.h || dest.x + dest.w < -dest.h ||
        dest.y > Renderer::REFERENCE_HEIGHT + dest.w + dest.h || dest.y + dest.h < -dest.w)
        return;  // off screen, even when turned
    const Vec3 pos = camera.WorldToScreenPoint(transform().position());
    const Vec2 pivot{pos.x - dest.x, pos.y - dest.y};
    const float angle = transform().rotation();
    const Vec3 scale = transform().lossyScale();
    if (!f) {
        renderer.DrawPlaceholder(dest, angle, pivot);
        return;
    }
    renderer.DrawFrame(*f, dest, color, angle, pivot, flipX != (scale.x < 0), flipY != (scale.y < 0));
}

}  // namespace engine
