#include "game/world/BrickEnemyCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"
#include "game/world/BaseBrick.hpp"

namespace {

bool InPlay() {
    const GameScene* game = GameManager::Get().game.Get();
    return game && game->state == GameState::PLAY;
}

Enemy* EnemyOf(engine::Collider2D& other) {
    engine::GameObject* object = other.gameObject();
    return object->tag == "Enemy" ? object->GetComponent<Enemy>() : nullptr;
}

}  // namespace

void BrickEnemyCollider::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!InPlay()) return;
    Enemy* enemy = EnemyOf(other);
    if (BaseBrick* brick = baseBrick.Get(); brick && enemy) brick->AddEnemyCollision(*enemy);
}

void BrickEnemyCollider::OnTriggerExit2D(engine::Collider2D& other) {
    if (!InPlay()) return;
    Enemy* enemy = EnemyOf(other);
    if (BaseBrick* brick = baseBrick.Get(); brick && enemy) brick->RemoveEnemyCollision(*enemy);
}
