#include "game/enemy/Boss2Bullet.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/player/Player.hpp"

void Boss2Bullet::Fire(int direct) {
    if (LevelSession* session = session_.Get(*this)) session->PlaySound(ESound::ENEMY_SHOOT);
    if (direct == -1) velocity.x = -velocity.x;
    firing = true;
    StartRoutine(RemoveLater());
    transform().localScale.x *= static_cast<float>(direct);
}

engine::Routine Boss2Bullet::RemoveLater() {
    co_await engine::Wait(LIFE_TIME);
    engine::Runtime::Current().Destroy(gameObject());
}

// Straight through everything; frozen while the game is paused.
void Boss2Bullet::Update() {
    if (firing && session_.InPlay(*this)) {
        transform().SetPosition(transform().position() + velocity * engine::Time::deltaTime());
    }
}

// The star keeps the hero safe from shots as from every enemy; the shot goes all the same.
void Boss2Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!session_.InPlay(*this) || other.gameObject()->tag != "Player") return;
    Player* hero = other.gameObject()->GetComponentInParent<Player>();
    if (hero && !hero->isStar) hero->HitByEnemy();
    engine::Runtime::Current().Destroy(gameObject());
}
