#include "game/session/CameraCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"

void CameraCollider::OnTriggerStay2D(engine::Collider2D& other) {
    if (!GameManager::Get().game || GameManager::Get().game->state != GameState::PLAY) return;
    engine::GameObject& object = *other.gameObject();
    if (object.tag != "Enemy") return;
    Enemy* enemy = object.GetComponent<Enemy>();
    if (enemy && enemy->RunAble()) enemy->Run();
}
