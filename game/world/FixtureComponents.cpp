#include "engine/core/ComponentRegistry.hpp"
#include "game/world/WorldComponents.hpp"

void RegisterFixtureComponents(engine::ComponentRegistry&) {}
