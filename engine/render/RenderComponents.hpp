#pragma once

namespace engine {

class ComponentRegistry;

// Registers SpriteRenderer, Animator, Camera and ParallaxLayer with their stored fields;
// a second call for the same registry does nothing.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
