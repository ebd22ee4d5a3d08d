/*
 * Tells the component registry under which names the drawing components and their stored fields
 * are known, so that they can be set from data. Fields are tied straight to members, except the
 * sprite of a SpriteRenderer, which goes through a setter.
 */
#include "engine/render/RenderComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParallaxLayer.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    if (registry.Contains("SpriteRenderer")) return;  // already done for this registry (tests and start-up both call it)
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Setter("sprite",
                [](SpriteRenderer& s, const FieldValue& v, ObjectLinker&) {
                    auto name = v.AsString();
                    // A null clears the sprite by setting an empty name. Any other value that is
                    // not a string changes nothing, and the result is false.
                    if (name || v.IsNull()) s.SetSprite(name.value_or(""));
                    return name.has_value() || v.IsNull();
                })
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    registry.Register<Animator>("Animator").Field("entryState", &Animator::entryState).Field("speed", &Animator::speed);
    // The drawn shift and the recorded motion are left out, as they belong to drawing and not to
    // the stored scene.
    registry.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    registry.Register<ParallaxLayer>("ParallaxLayer")
        .Field("sprite", &ParallaxLayer::sprite)
        .Field("factor", &ParallaxLayer::factor)
        .Field("drift", &ParallaxLayer::drift)
        .Field("color", &ParallaxLayer::color)
        .Field("sortingOrder", &ParallaxLayer::sortingOrder);
}

}  // namespace engine
