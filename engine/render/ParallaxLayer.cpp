/*
 * Tiles one picture across the camera's view, shifted by a share of the camera's x and by the
 * drift over time. Draw finds the first copy that reaches the left edge of the view and repeats it
 * until the right edge is passed.
 */
#include "engine/render/ParallaxLayer.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteAtlas.hpp"

namespace engine {

float ParallaxLayer::OffsetX(float cameraX, double seconds) const {
    return transform().position().x + cameraX * factor + static_cast<float>(drift * seconds);
}

void ParallaxLayer::Draw(Renderer& renderer, const Camera& camera) {
    const SpriteAtlas& atlas = SpriteAtlas::Global();
    const SpriteFrame* f = atlas.FindFrame(sprite);
    const Vec3 scale = transform().lossyScale();
    const float ppu = atlas.pixelsPerUnit();
    const float w = (f ? static_cast<float>(f->w) / ppu : 1) * std::abs(scale.x);
    const float h = (f ? static_cast<float>(f->h) / ppu : 1) * std::abs(scale.y);
    // A copy without width would make the division below fail and the loop never advance.
    if (w <= 1e-4f || h <= 1e-4f) return;
    const Vec3 eye = camera.eye();
    const float px = f ? f->pivotX : 0.5f, py = f ? f->pivotY : 0.5f;
    const float left = OffsetX(eye.x, Time::time()) - px * w;  // left edge of the anchored copy
    const float bottom = transform().position().y - py * h;
    const float halfView = camera.orthographicSize * camera.aspect();
    const float viewLeft = eye.x - halfView, viewRight = eye.x + halfView;
    // floor steps back to a copy starting at or before the view's left edge. With left -3, w 4 and
    // a view from -10 to 10, -1.75 becomes -2, so copies start at -11, -7, -3, 1, 5 and 9.
    const float first = left + std::floor((viewLeft - left) / w) * w;
    const float ppp = camera.PixelsPerUnit();
    for (float x = first; x < viewRight; x += w) {
        const Vec3 s = camera.WorldToScreenPoint({x, bottom, 0});
        const ScreenRect dest{s.x, s.y, w * ppp, h * ppp};
        if (f)
            renderer.DrawFrame(*f, dest, color);
        else
            renderer.DrawPlaceholder(dest);
    }
}

}  // namespace engine
