#include "game/enemy/CannonBullet.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/player/Player.hpp"

namespace {
// A ball that hit the hero creeps on at a tenth of its speed; one that hit a wall bounces back
// at a third.
constexpr float HERO_HIT_DIVISOR = 10;
constexpr float WALL_HIT_DIVISOR = -3;
}  // namespace

void CannonBullet::Fire(int direct) {
    if (LevelSession* session = session_.Get(*this)) session->PlaySound(ESound::CANNON_FIRE);
    if (direct == -1) velocity.x = -velocity.x;
    firing = true;
    destroy = false;
    transform().localScale.x *= static_cast<float>(direct);
}

// Straight while it flies, dropping once it has hit something; frozen while the game is paused.
void CannonBullet::Update() {
    if (session_.InPlay(*this)) {
        const float dt = engine::Time::deltaTime();
        if (destroy) velocity.y += session_.Get(*this)->Gravity() * dt;
        if (destroy || firing) transform().SetPosition(transform().position() + velocity * dt);
    }
    if (EnemySession::ScreenY(transform().position()) < 0) engine::Runtime::Current().Destroy(gameObject());
}

void CannonBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!firing || destroy || !session_.InPlay(*this)) return;
    const engine::GameObject& hit = *other.gameObject();
    float divisor;
    if (hit.tag == "Player") {
        Player* hero = hit.GetComponentInParent<Player>();
        if (hero && !hero->isStar && !hero->isNotDie) hero->HitByEnemy();
        divisor = HERO_HIT_DIVISOR;
    } else if (hit.layer == BOUNCE_LAYER && hit.tag != "CanonPlatformCollider") {
        divisor = WALL_HIT_DIVISOR;
    } else {
        return;
    }
    destroy = true;
    velocity = {velocity.x / divisor, 0, 0};
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
}
