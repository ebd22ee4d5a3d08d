#include "engine/core/ComponentRegistry.hpp"
#include "game/world/WorldComponents.hpp"

void RegisterBrickComponents(engine::ComponentRegistry&) {}
