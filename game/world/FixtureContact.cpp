/*
 * Answers what fixtures ask, whether the level is in play and which hero or enemy touched them,
 * and supplies the waypoint travel of moving ones. Positions turns markers or a polyline into a
 * list of world points, and Move makes the tween for one leg of that list. An empty list means an
 * unusable path, and callers must check for it first, since Move reads the list with at(), which
 * throws when out of range.
 */
#include "game/world/FixtureContact.hpp"

#include <limits>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/level/LevelSession.hpp"
#include "game/world/LevelEnemy.hpp"

namespace FixtureContact {

bool GamePlaying(const engine::Component& fixture) {
    const LevelSession* session = LevelSession::Of(fixture);
    return session && session->InPlay();
}

LevelHero* Hero(const engine::Collider2D& other) {
    const engine::GameObject* o = other.gameObject();
    // Parents are searched as well, so the tagged collider may sit on a child of the hero's
    // object.
    return o->tag == "Player" ? o->GetComponentInParent<LevelHero>() : nullptr;
}

LevelEnemy* EnemyOf(const engine::Collider2D& other) {
    const engine::GameObject* o = other.gameObject();
    return o->tag == "Enemy" ? o->GetComponentInParent<LevelEnemy>() : nullptr;
}

}  // namespace FixtureContact

namespace MoveSteps {

std::vector<engine::Vec3> Positions(const std::vector<engine::Weak<engine::GameObject>>& markers,
                                    const std::vector<engine::Vec3>& polyline, engine::Vec3 anchor,
                                    const engine::GameObject& who) {
    std::vector<engine::Vec3> out;
    if (markers.empty()) {
        // With an anchor at x 10 and a polyline from x 2 to x 5, the points land at x 10 and 13.
        for (const engine::Vec3& p : polyline) out.push_back(anchor + (p - polyline.front()));
    }
    for (size_t i = 0; i < markers.size(); ++i) {
        const engine::GameObject* marker = markers[i].Get();
        if (!marker) {
            engine::Log::Error(who.name + ": moveSteps " + std::to_string(i) + " is missing; it stays where it is");
            // One missing marker drops the whole path, since skipping it would join waypoints that
            // were not neighbours.
            return {};
        }
        out.push_back(marker->transform().position());
    }
    if (out.size() < 2) {
        engine::Log::Error(who.name + ": needs at least two moveSteps or waypoints, has " + std::to_string(out.size()) +
                           "; it stays where it is");
        return {};
    }
    return out;
}

engine::Tween Move(engine::Transform& mover, const std::vector<engine::Vec3>& steps, int from, int to, float speed) {
    const engine::Vec3 target = steps.at(static_cast<size_t>(to));
    const float distance = engine::Vec3::Distance(steps.at(static_cast<size_t>(from)), target);
    // Without a speed it never arrives, so it stays put.
    const double duration = speed > 0 ? distance / speed : std::numeric_limits<double>::infinity();
    // A leg of 6 units at speed 3 takes 2 seconds.
    return engine::Tween::Move(mover, target, duration);
}

}  // namespace MoveSteps
