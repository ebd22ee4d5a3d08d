#include "game/enemy/Enemy.hpp"

// Placeholder bodies so the game links while the enemies are being written.
void Enemy::Awake() {}
void Enemy::Start() { BaseSprite::Start(); }
void Enemy::Update() {}
void Enemy::OnTriggerEnter2D(engine::Collider2D&) {}
void Enemy::Run() { running = true; }
void Enemy::Pause() { running = false; }
void Enemy::Walk() {}
void Enemy::PlayerJumpOnTop(Player&) {}
void Enemy::EnemyDieByOutScreen() {}
void Enemy::EnemyHitBullet(int directDie) { EnemyDie(directDie); }
bool Enemy::EnemyDie(int) {
    if (died) return false;
    died = true;
    return true;
}
void Enemy::ChangeDirect(EnemyChangeDirect*) {}
void Enemy::CollisionBrick(BaseBrick&) {}
void Enemy::Move() {}
void Enemy::PlayerCollision(Player&) {}
void Enemy::KillOneEnemy() {}
engine::Vec3 Enemy::GetScreenPos() const { return {}; }
