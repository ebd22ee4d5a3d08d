/*
 * Advances a dead enemy's fall by one frame, so the caller repeats it each frame until the object
 * is destroyed; sideways speed is kept.
 */
#include "game/enemy/EnemyFall.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

namespace EnemyFall {

void Step(Enemy& enemy, float removeBelowScreenY) {
    const GameScene* game = GameManager::game.Get();
    if (!game) return;
    const float dt = engine::Time::deltaTime();
    enemy.StopAllRoutines();
    // minVelocityY caps the fall: with gravity -20, a 0.1 s frame and a cap of -10, a speed of -9
    // becomes -10, not -11.
    enemy.currentVelocity.y = std::max(enemy.currentVelocity.y + game->gravity * dt, game->minVelocityY);
    engine::Transform& t = enemy.transform();
    t.SetPosition(t.position() + enemy.currentVelocity * dt);
    if (enemy.GetScreenPos().y < removeBelowScreenY) engine::Runtime::Current().Destroy(enemy.gameObject());
}

}  // namespace EnemyFall
