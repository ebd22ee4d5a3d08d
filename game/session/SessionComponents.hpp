#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the level session, its camera pieces and the in-level controls.
void RegisterSessionComponents(engine::ComponentRegistry& registry);
