#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsAlive() const { return !destroyRequested_ && owner_ && owner_->IsAlive(); }

}  // namespace engine
