/*
 * Turns trigger contacts with enemies into calls that add them to the linked brick or remove them
 * from it. Both handlers first check that the level is in play, then look up the enemy and the
 * brick, and do nothing when either is missing.
 */
#include "game/world/BrickEnemyCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/level/LevelSession.hpp"
#include "game/world/BaseBrick.hpp"

namespace {

LevelEnemy* EnemyOf(engine::Collider2D& other) {
    engine::GameObject* object = other.gameObject();
    // The LevelEnemy must sit on the collider's own object; parents are not searched.
    return object->tag == "Enemy" ? object->GetComponent<LevelEnemy>() : nullptr;
}

}  // namespace

bool BrickEnemyCollider::InPlay() const {
    const LevelSession* session = LevelSession::Of(*this);
    return session && session->InPlay();
}

void BrickEnemyCollider::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!InPlay()) return;
    LevelEnemy* enemy = EnemyOf(other);
    if (BaseBrick* brick = baseBrick.Get(); brick && enemy) brick->AddEnemyCollision(*enemy);
}

void BrickEnemyCollider::OnTriggerExit2D(engine::Collider2D& other) {
    if (!InPlay()) return;
    LevelEnemy* enemy = EnemyOf(other);
    if (BaseBrick* brick = baseBrick.Get(); brick && enemy) brick->RemoveEnemyCollision(*enemy);
}
