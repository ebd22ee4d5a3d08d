#pragma once

namespace engine {

class ComponentRegistry;

// Registers SpriteRenderer, Animator, Camera and ParallaxLayer with their stored fields.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
