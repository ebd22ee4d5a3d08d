/*
 * Acts when a collider enters while the game is playing: the hero is looked for first, and an
 * enemy only if it is not the hero.
 */
#include "game/world/Thorny.hpp"

#include "game/level/LevelHero.hpp"
#include "game/world/FixtureContact.hpp"
#include "game/world/LevelEnemy.hpp"

namespace {
constexpr int THROW_RIGHT = 1;
}

void Thorny::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!FixtureContact::GamePlaying(*this)) return;
    if (LevelHero* hero = FixtureContact::Hero(other)) {
        hero->HitByEnemy();
    } else if (LevelEnemy* enemy = FixtureContact::EnemyOf(other)) {
        enemy->EnemyDie(THROW_RIGHT);
    }
}
