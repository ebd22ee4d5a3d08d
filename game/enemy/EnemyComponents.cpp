#include "game/enemy/EnemyComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/enemy/EnemyChangeDirect.hpp"

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    if (registry.Contains("Enemy")) return;
    // The fields every enemy kind shares; each kind takes them over with Base("Enemy").
    registry.Register<Enemy>("Enemy")
        .Field("ignoreStar", &Enemy::ignoreStar)
        .Field("walkVelocity", &Enemy::walkVelocity)
        .Field("followEnemyList", &Enemy::followEnemyList);
    registry.Register<EnemyChangeDirect>("EnemyChangeDirect").Field("clearAble", &EnemyChangeDirect::clearAble);
}
