#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the bricks, coins and items for stored trees and level files.
void RegisterBrickComponents(engine::ComponentRegistry& registry);
// Registers the fixtures, checkpoints and the goal flag.
void RegisterFixtureComponents(engine::ComponentRegistry& registry);
