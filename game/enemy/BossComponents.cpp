#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/EnemyComponents.hpp"

void RegisterBossComponents(engine::ComponentRegistry&) {}
