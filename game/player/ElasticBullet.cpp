/*
 * Passes a solid contact to the linked bullet, if it still exists, for a hop.
 */
#include "game/player/ElasticBullet.hpp"

#include "game/player/Bullet.hpp"

void ElasticBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (Bullet* b = bullet.Get(); b && b->IsSolid(other)) b->Elastic();
}
