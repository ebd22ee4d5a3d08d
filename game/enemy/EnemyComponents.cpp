/*
 * Gives the component registry the enemy base, the shared route type, the turn marker and eight
 * concrete kinds, each as a class paired with a string name and, where listed, named members. A
 * kind refers to its parent by name through Base, so the bases are registered ahead of what builds
 * on them. No kind in this function builds on RoutedEnemy; it is here as a base for registrations
 * made elsewhere.
 */
#include "game/enemy/EnemyComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/enemy/EnemyBom.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/enemy/EnemyCua.hpp"
#include "game/enemy/EnemyEch.hpp"
#include "game/enemy/EnemyMa.hpp"
#include "game/enemy/EnemyNam.hpp"
#include "game/enemy/EnemyNhim.hpp"
#include "game/enemy/EnemyRua.hpp"
#include "game/enemy/EnemyRuaGai.hpp"
#include "game/enemy/RoutedEnemy.hpp"

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    // One name stands for the whole batch: a second call on the same registry finds "Enemy" and
    // leaves before registering anything twice.
    if (registry.Contains("Enemy")) return;
    // The fields every enemy kind shares; each kind takes them over with Base("Enemy").
    registry.Register<Enemy>("Enemy")
        .Field("ignoreStar", &Enemy::ignoreStar)
        .Field("walkVelocity", &Enemy::walkVelocity)
        .Field("followEnemyList", &Enemy::followEnemyList);
    // The route the fish, the flying enemy and the bosses fly; each takes it over with
    // Base("RoutedEnemy").
    registry.Register<RoutedEnemy>("RoutedEnemy")
        .Base("Enemy")
        .Field("moveSteps", &RoutedEnemy::moveSteps)
        .Field("waypoints", &RoutedEnemy::waypoints)
        .Field("moveStepDirect", &RoutedEnemy::moveStepDirect);
    // Takes no Base, as it is a marker and not an enemy. A marker with clearAble set does not turn
    // a turtle that is in its shell.
    registry.Register<EnemyChangeDirect>("EnemyChangeDirect")
        .Field("clearAble", &EnemyChangeDirect::clearAble);

    registry.Register<EnemyNam>("EnemyNam").Base("Enemy");
    registry.Register<EnemyRuaGai>("EnemyRuaGai").Base("Enemy");
    registry.Register<EnemyRua>("EnemyRua")
        .Base("Enemy")
        .Field("clearVelocity", &EnemyRua::clearVelocity)
        .Field("timeInShell", &EnemyRua::timeInShell);
    registry.Register<EnemyNhim>("EnemyNhim").Base("Enemy");
    registry.Register<EnemyCua>("EnemyCua").Base("Enemy").Field("swimBubble", &EnemyCua::swimBubble);
    registry.Register<EnemyMa>("EnemyMa").Base("Enemy");
    registry.Register<EnemyBom>("EnemyBom").Base("Enemy");
    registry.Register<EnemyEch>("EnemyEch")
        .Base("Enemy")
        .Field("maxNumJump", &EnemyEch::maxNumJump)
        .Field("jumpVelocity", &EnemyEch::jumpVelocity);
}
