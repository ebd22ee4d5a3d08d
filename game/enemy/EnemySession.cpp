#include "game/enemy/EnemySession.hpp"

#include "engine/core/Tween.hpp"
#include "engine/render/Camera.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

namespace EnemySession {

Player* Hero() {
    GameScene* game = GameManager::Get().game.Get();
    return game ? game->player.Get() : nullptr;
}

void FreezeTween(const GamePauseEvent& event, engine::Tween& tween) {
    if (Enemy::IsPausing(event) && tween.IsPlaying())
        tween.Pause();
    else if (Enemy::IsResuming(event) && !tween.IsPlaying())
        tween.Play();
}

float ScreenY(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world).y : world.y;
}

}  // namespace EnemySession
