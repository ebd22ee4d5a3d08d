/*
 * Registers the camera components under their class names; the strings are the names the registry
 * is given.
 */
#include "game/session/SessionComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/session/CameraCollider.hpp"
#include "game/session/LumCamera.hpp"

void RegisterSessionComponents(engine::ComponentRegistry& registry) {
    registry.Register<LumCamera>("LumCamera");
    registry.Register<CameraCollider>("CameraCollider");
}
