/*
 * Finds and caches an object's box collider and compares two of them horizontally.
 */
#include "game/world/BaseSprite.hpp"

#include "engine/core/GameObject.hpp"

engine::BoxCollider2D* BaseSprite::GetCollider2D() {
    if (auto* cached = cold2D.Get()) return cached;
    cold2D = GetComponent<engine::BoxCollider2D>();
    // A failed lookup is not remembered, so the next call tries again.
    return cold2D.Get();
}

bool BaseSprite::CollisionAblePlayer(BaseSprite& player) {
    auto* mine = GetCollider2D();
    auto* hero = player.GetCollider2D();
    if (!mine || !hero) return false;
    const engine::Bounds b = mine->bounds();
    const float px = hero->bounds().center.x;
    // A box centred on 5 and 1 wide accepts 4.5 < px < 5.5, edges excluded.
    return b.center.x - b.size.x * 0.5f < px && px < b.center.x + b.size.x * 0.5f;
}
