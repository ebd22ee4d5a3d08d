#include "game/player/PlayerComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/player/Player.hpp"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    if (registry.Contains("Player")) return;
    registry.Register<Player>("Player");
}
