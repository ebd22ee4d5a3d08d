/*
 * Hands out the owner's transform; the component must have an owner.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

}  // namespace engine
