#pragma once
#include <cstdint>

#include "engine/core/Weak.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

// The base of the level objects whose box collider takes part in the hero's contact tests: the
// hero, the bricks and the enemies.
class BaseSprite : public BaseBehaviour {
public:
    // The side of a contact seen from the hero (Player::GetCollisionDirect computes it): TOP the
    // hero is on top of the other (a stomp), BOTTOM it strikes it from below (a head hit).
    enum class CollisionDirect : std::int32_t { NON = 0, LEFT = 1, RIGHT = 2, TOP = 3, BOTTOM = 4 };

    // The box collider on this object, looked up on first use and cached.
    engine::BoxCollider2D* GetCollider2D();
    // The middle of the hero's box lies strictly within this object's box, horizontally.
    bool CollisionAblePlayer(BaseSprite& player);
    // The session of the level this object is part of (found among its parents once), or nullptr.
    LevelSession* Session() const { return session_.Get(*this); }
    // Its level is in play.
    bool SessionInPlay() const { return session_.InPlay(*this); }

protected:
    engine::Weak<engine::BoxCollider2D> cold2D;

private:
    SessionLink session_;
};
