/*
 * Passes a solid contact to the linked bullet, if it still exists, for removal.
 */
#include "game/player/DestroyBullet.hpp"

#include "game/player/Bullet.hpp"

void DestroyBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (Bullet* b = bullet.Get(); b && b->IsSolid(other)) b->Destroy();
}
