#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the enemy base, the turn marker and the walking kinds.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);
// Registers the swimming and flying kinds.
void RegisterSwimFlyEnemyComponents(engine::ComponentRegistry& registry);
// Registers the shooting kinds and their shots.
void RegisterShootingEnemyComponents(engine::ComponentRegistry& registry);
// Registers the bosses and the boss shot.
void RegisterBossComponents(engine::ComponentRegistry& registry);
