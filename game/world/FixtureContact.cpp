#include "game/world/FixtureContact.hpp"

#include <limits>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/Player.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

namespace FixtureContact {

GameScene* Game() { return GameManager::game.Get(); }

bool GamePlaying() {
    const GameScene* game = Game();
    return game && game->state == GameState::PLAY;
}

Player* Hero(const engine::Collider2D& other) {
    const engine::GameObject* o = other.gameObject();
    return o->tag == "Player" ? o->GetComponentInParent<Player>() : nullptr;
}

Enemy* EnemyOf(const engine::Collider2D& other) {
    const engine::GameObject* o = other.gameObject();
    return o->tag == "Enemy" ? o->GetComponentInParent<Enemy>() : nullptr;
}

}  // namespace FixtureContact

namespace MoveSteps {

bool Usable(const std::vector<engine::Weak<engine::GameObject>>& steps, const engine::GameObject& who) {
    if (steps.size() < 2) {
        engine::Log::Error(who.name + ": needs at least two moveSteps, has " + std::to_string(steps.size()) +
                           "; it stays where it is");
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i]) {
            engine::Log::Error(who.name + ": moveSteps " + std::to_string(i) + " is missing; it stays where it is");
            return false;
        }
    }
    return true;
}

engine::Vec3 Position(const std::vector<engine::Weak<engine::GameObject>>& steps, int index) {
    const engine::GameObject* marker = steps.at(static_cast<size_t>(index)).Get();
    return marker ? marker->transform().position() : engine::Vec3{};
}

engine::Tween Move(engine::Transform& mover, const std::vector<engine::Weak<engine::GameObject>>& steps, int from,
                   int to, float speed) {
    const engine::Vec3 target = Position(steps, to);
    const float distance = engine::Vec3::Distance(Position(steps, from), target);
    // Without a speed it never arrives, so it stays put.
    const double duration = speed > 0 ? distance / speed : std::numeric_limits<double>::infinity();
    return engine::Tween::Move(mover, target, duration);
}

}  // namespace MoveSteps
