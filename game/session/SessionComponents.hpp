#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the level camera's pieces: its sizing and the trigger that wakes enemies.
void RegisterSessionComponents(engine::ComponentRegistry& registry);
