#include "game/enemy/TuyetBullet.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/player/Player.hpp"

namespace {
// After hitting the hero a snowball creeps on at a tenth of its speed as it drops.
constexpr float HERO_HIT_DIVISOR = 10;
}  // namespace

// Throws to the left vary so that a row of them does not land on one spot.
void TuyetBullet::Fire(int direct) {
    if (LevelSession* session = session_.Get(*this)) session->PlaySound(ESound::SNOWMAN);
    if (direct == -1) {
        velocity = {-velocity.x * AppUtils::RandomFloat(0.8f, 1.2f),
                    velocity.y * AppUtils::RandomFloat(0.6f, 1.2f), 0};
    }
    firing = true;
    destroy = false;
    transform().localScale.x *= static_cast<float>(direct);
}

void TuyetBullet::Update() {
    if (firing && session_.InPlay(*this)) {
        const float dt = engine::Time::deltaTime();
        velocity.y += session_.Get(*this)->Gravity() * dt;
        transform().SetPosition(transform().position() + velocity * dt);
    }
    if (EnemySession::ScreenY(transform().position()) < 0) engine::Runtime::Current().Destroy(gameObject());
}

// Only the hero stops a snowball; it passes walls and enemies.
void TuyetBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!firing || destroy || !session_.InPlay(*this) || other.gameObject()->tag != "Player") return;
    Player* hero = other.gameObject()->GetComponentInParent<Player>();
    if (hero && !hero->isStar && !hero->isNotDie) hero->HitByEnemy();
    destroy = true;
    velocity = {velocity.x / HERO_HIT_DIVISOR, 0, 0};
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
}
