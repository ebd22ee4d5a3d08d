/*
 * Registers the hero, its visual helpers, its bullets and the dust under string names, and ties
 * chosen members to field names so that they can be set by name.
 */
#include "game/player/PlayerComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/player/Bullet.hpp"
#include "game/player/DestroyBullet.hpp"
#include "game/player/DustPuff.hpp"
#include "game/player/ElasticBullet.hpp"
#include "game/player/HeroLook.hpp"
#include "game/player/HeroSquash.hpp"
#include "game/player/Player.hpp"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    // Makes a repeated call do nothing. The one name stands for the whole set, so the other
    // components must be registered together with it.
    if (registry.Contains("Player")) return;
    // Only tuning values and template paths are listed; running state such as velocity or isBig
    // starts from the defaults in the class.
    registry.Register<Player>("Player")
        .Field("maxVelocityX", &Player::maxVelocityX)
        .Field("velocityY", &Player::velocityY)
        .Field("dRatioXToJump", &Player::dRatioXToJump)
        .Field("maxFrameUpSpeedJump", &Player::maxFrameUpSpeedJump)
        .Field("bullet", &Player::bullet)
        .Field("swimBubble", &Player::swimBubble);
    registry.Register<HeroLook>("HeroLook");
    registry.Register<HeroSquash>("HeroSquash").Field("dust", &HeroSquash::dust);
    registry.Register<DustPuff>("DustPuff");
    registry.Register<Bullet>("Bullet")
        .Field("velocityX", &Bullet::velocityX)
        .Field("maxVelocityY", &Bullet::maxVelocityY)
        .Field("minVelocityY", &Bullet::minVelocityY);
    registry.Register<ElasticBullet>("ElasticBullet").Field("bullet", &ElasticBullet::bullet);
    registry.Register<DestroyBullet>("DestroyBullet").Field("bullet", &DestroyBullet::bullet);
}
