#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/EnemyComponents.hpp"

void RegisterSwimFlyEnemyComponents(engine::ComponentRegistry&) {}
