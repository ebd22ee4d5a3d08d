#pragma once

namespace engine {

class ComponentRegistry;

// Registers BoxCollider2D, Rigidbody2D and CharacterController2D with their stored fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
