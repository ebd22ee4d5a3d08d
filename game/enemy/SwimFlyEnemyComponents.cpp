/*
 * Registers the swimming and flying enemies under string names, with the fields each adds to its
 * base. A repeated call returns at once, judged by EnemyCa alone.
 */
#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/EnemyCa.hpp"
#include "game/enemy/EnemyCaChim.hpp"
#include "game/enemy/EnemyComponents.hpp"
#include "game/enemy/EnemyFly.hpp"
#include "game/enemy/EnemyFlyCa.hpp"

void RegisterSwimFlyEnemyComponents(engine::ComponentRegistry& registry) {
    if (registry.Contains("EnemyCa")) return;
    registry.Register<EnemyCa>("EnemyCa").Base("RoutedEnemy").Field("swimBubble", &EnemyCa::swimBubble);
    registry.Register<EnemyCaChim>("EnemyCaChim")
        .Base("Enemy")
        .Field("velocityJump", &EnemyCaChim::velocityJump);
    // No fields of its own: what it needs for its route belongs to RoutedEnemy.
    registry.Register<EnemyFly>("EnemyFly").Base("RoutedEnemy");
    // Its base is Enemy, not RoutedEnemy, so it lists its own waypoints.
    registry.Register<EnemyFlyCa>("EnemyFlyCa")
        .Base("Enemy")
        .Field("moveFrom", &EnemyFlyCa::moveFrom)
        .Field("moveTo", &EnemyFlyCa::moveTo)
        .Field("waypoints", &EnemyFlyCa::waypoints)
        .Field("distanceXToRun", &EnemyFlyCa::distanceXToRun)
        .Field("swimBubble", &EnemyFlyCa::swimBubble);
}
