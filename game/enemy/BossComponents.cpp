/*
 * Makes the boss, the shooting boss and its shot known to the component registry by name, with the
 * fields that can be set from outside the code.
 */
#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/Boss.hpp"
#include "game/enemy/Boss2.hpp"
#include "game/enemy/Boss2Bullet.hpp"
#include "game/enemy/EnemyComponents.hpp"

void RegisterBossComponents(engine::ComponentRegistry& registry) {
    // "Boss" stands for all three, so a repeated call registers nothing twice.
    if (registry.Contains("Boss")) return;
    // totalBlood is not listed because Boss::Start fills it from blood.
    registry.Register<Boss>("Boss")
        .Base("RoutedEnemy")
        .Field("bossId", &Boss::bossId)
        .Field("blood", &Boss::blood)
        .Field("bossFlapAnim", &Boss::bossFlapAnim);
    registry.Register<Boss2>("Boss2")
        .Base("Boss")
        .Field("bullet", &Boss2::bullet)
        .Field("bulletPos", &Boss2::bulletPos)
        .Field("timeBetweenFire", &Boss2::timeBetweenFire);
    registry.Register<Boss2Bullet>("Boss2Bullet").Field("velocity", &Boss2Bullet::velocity);
}
