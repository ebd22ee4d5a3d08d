#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the hero and its bullets for stored trees and level files.
void RegisterPlayerComponents(engine::ComponentRegistry& registry);
