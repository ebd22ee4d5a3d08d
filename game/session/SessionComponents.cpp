#include "game/session/SessionComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/session/GameScene.hpp"
#include "game/session/LumCamera.hpp"

void RegisterSessionComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameScene>("GameScene");
    registry.Register<LumCamera>("LumCamera");
}
