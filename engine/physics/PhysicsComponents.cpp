/*
 * Ties the type and field names used in stored trees to the physics components, by member pointer
 * except for the layer mask, which a setter converts from a number to bits.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include <cstdint>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>("BoxCollider2D")
        .Field("offset", &BoxCollider2D::offset)
        .Field("size", &BoxCollider2D::size)
        .Field("isTrigger", &Collider2D::isTrigger);
    registry.Register<Rigidbody2D>("Rigidbody2D").Field("isKinematic", &Rigidbody2D::isKinematic);
    registry
        .Register<CharacterController2D>("CharacterController2D")
        // A mask as a number; -1 (or any negative number) is read as its 32-bit pattern: all layers.
        .Setter("platformMask",
                [](CharacterController2D& c, const FieldValue& v, ObjectLinker&) {
                    auto n = v.AsNumber();
                    // A value that is no number leaves the mask unchanged.
                    if (!n) return false;
                    // The signed step comes first because casting a negative floating-point number
                    // straight to unsigned is undefined; -2 gives 0xFFFFFFFE, every layer but 0.
                    c.platformMask = static_cast<LayerMask>(static_cast<std::int64_t>(*n) & 0xFFFFFFFF);
                    return true;
                })
        .Field("skinWidth", &CharacterController2D::skinWidth);
}

}  // namespace engine
