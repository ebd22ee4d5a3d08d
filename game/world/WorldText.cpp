/*
 * Projects the object's position to the screen and draws its Text there in a box of the text's
 * preferred size, skipping it when the box lies wholly off the reference screen.
 */
#include "game/world/WorldText.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Text.hpp"

void WorldText::Draw(engine::Renderer& renderer, const engine::Camera& camera) {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text || !text->enabled()) return;
    const float w = text->PreferredWidth(), h = text->PreferredHeight();
    const engine::Vec3 at = camera.WorldToScreenPoint(transform().position());
    // A 100 by 40 text at (300, 200) gets a box starting at (250, 180).
    const engine::ScreenRect rect{at.x - w / 2, at.y - h / 2, w, h};
    if (rect.x > engine::Renderer::REFERENCE_WIDTH || rect.x + w < 0 || rect.y > engine::Renderer::REFERENCE_HEIGHT ||
        rect.y + h < 0)
        return;
    text->DrawGraphic(renderer, rect);
}
