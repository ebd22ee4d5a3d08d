#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the level screen's controller with its head-up display and loading views.
void RegisterGameSceneComponents(engine::ComponentRegistry& registry);
