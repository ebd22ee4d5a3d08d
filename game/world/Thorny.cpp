#include "game/world/Thorny.hpp"

#include "game/enemy/Enemy.hpp"
#include "game/player/Player.hpp"
#include "game/world/FixtureContact.hpp"

namespace {
constexpr int THROW_RIGHT = 1;
}

void Thorny::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!FixtureContact::GamePlaying(*this)) return;
    if (Player* hero = FixtureContact::Hero(other)) {
        hero->HitByEnemy();
    } else if (Enemy* enemy = FixtureContact::EnemyOf(other)) {
        enemy->EnemyDie(THROW_RIGHT);
    }
}
