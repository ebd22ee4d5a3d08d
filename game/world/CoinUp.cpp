/*
 * Raises the coin by RISE in local y, say from 1 to 3, then destroys its object.
 */
#include "game/world/CoinUp.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"

void CoinUp::FlyUp() {
    engine::Transform& t = transform();
    engine::Tween::LocalMoveY(t, t.localPosition.y + RISE, RISE_SECONDS).OnComplete([this] {
        engine::Runtime::Current().Destroy(gameObject());
    });
}
