/*
 * Registers the shooting enemies and their shots under string names, with the fields that can be
 * reached by name. The enemies name Enemy as their base, while the two bullets name none and list
 * just their velocity. One check at the top guards the whole group, so a repeated call changes
 * nothing.
 */
#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/CannonBullet.hpp"
#include "game/enemy/EnemyCannon.hpp"
#include "game/enemy/EnemyComponents.hpp"
#include "game/enemy/EnemyFlower.hpp"
#include "game/enemy/EnemyNguoiTuyet.hpp"
#include "game/enemy/TuyetBullet.hpp"

void RegisterShootingEnemyComponents(engine::ComponentRegistry& registry) {
    // EnemyCannon stands for the group because it is registered first: once its name is known, the
    // other four are taken as registered too.
    if (registry.Contains("EnemyCannon")) return;
    registry.Register<EnemyCannon>("EnemyCannon")
        .Base("Enemy")
        .Field("bullet", &EnemyCannon::bullet)
        .Field("firePos", &EnemyCannon::firePos)
        .Field("startFirePos", &EnemyCannon::startFirePos)
        .Field("endFirePos", &EnemyCannon::endFirePos)
        .Field("waypoints", &EnemyCannon::waypoints);
    registry.Register<CannonBullet>("CannonBullet").Field("velocity", &CannonBullet::velocity);
    registry.Register<EnemyFlower>("EnemyFlower")
        .Base("Enemy")
        .Field("moveToY", &EnemyFlower::moveToY)
        .Field("animRun", &EnemyFlower::animRun)
        .Field("animDie", &EnemyFlower::animDie);
    registry.Register<EnemyNguoiTuyet>("EnemyNguoiTuyet")
        .Base("Enemy")
        .Field("bullet", &EnemyNguoiTuyet::bullet)
        .Field("firePos", &EnemyNguoiTuyet::firePos);
    registry.Register<TuyetBullet>("TuyetBullet").Field("velocity", &TuyetBullet::velocity);
}
