/*
 * Finds a level's session through an object's parents and keeps the hit weakly, so a session that
 * is gone gets looked up again.
 */
#include "game/level/LevelSession.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

LevelSession* LevelSession::Of(const engine::GameObject& object) {
    return object.GetComponentInParent<LevelSession>();
}

LevelSession* LevelSession::Of(const engine::Component& component) {
    const engine::GameObject* object = component.gameObject();
    return object ? Of(*object) : nullptr;
}

LevelSession* SessionLink::Get(const engine::Component& owner) const {
    if (LevelSession* kept = session_.Get()) return kept;
    LevelSession* found = LevelSession::Of(owner);
    // A miss stores null, so the next call searches again.
    session_ = found;
    return found;
}
