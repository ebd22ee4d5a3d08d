#include "game/enemy/EnemySession.hpp"

#include "engine/core/Tween.hpp"
#include "engine/render/Camera.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

namespace EnemySession {

GameScene* Playing() {
    GameScene* game = GameManager::game.Get();
    return game && game->state == GameState::PLAY ? game : nullptr;
}

Player* Hero() {
    GameScene* game = GameManager::game.Get();
    return game ? game->player.Get() : nullptr;
}

bool IsPausing(const GamePauseEvent& event) {
    const GameScene* game = GameManager::game.Get();
    return game && event.pause && game->state == GameState::PLAY;
}

bool IsResuming(const GamePauseEvent& event) {
    const GameScene* game = GameManager::game.Get();
    return game && !event.pause && game->state == GameState::PAUSE;
}

void FreezeTween(const GamePauseEvent& event, engine::Tween& tween) {
    if (IsPausing(event) && tween.IsPlaying()) tween.Pause();
    else if (IsResuming(event) && !tween.IsPlaying()) tween.Play();
}

float ScreenY(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world).y : 0;
}

}  // namespace EnemySession
