#include "game/session/GameScene.hpp"

#include "game/session/GameManager.hpp"

void GameScene::Awake() {
    BaseScene::Awake();
    GameManager::game = this;
}
