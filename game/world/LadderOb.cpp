#include "game/world/LadderOb.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "game/world/FixtureContact.hpp"
#include "game/world/Ladder.hpp"

void LadderOb::OnTriggerStay2D(engine::Collider2D& other) {
    Ladder* platform = ladder.Get();
    if (!platform || !FixtureContact::GamePlaying(*this) || platform->IsPlayerIn()) return;
    LevelHero* hero = FixtureContact::Hero(other);
    if (!hero) return;
    const engine::CharacterController2D* mover = hero->Mover();
    // Only a hero that landed on top is taken on, not one touching the surface from below or
    // while in the air.
    const bool onGround = mover && mover->collisionState.below;
    if (!onGround || hero->HeroObject()->transform().position().y <= transform().position().y) return;
    platform->PlayerIn(*hero);
    hero->InLadder(true, gameObject(), platform->ChangeParent());
}

void LadderOb::OnTriggerExit2D(engine::Collider2D& other) {
    Ladder* platform = ladder.Get();
    if (!platform || !FixtureContact::GamePlaying(*this)) return;
    LevelHero* hero = FixtureContact::Hero(other);
    // Leaving a platform the hero only brushed must not take it off the one it stands on.
    if (!hero || platform->player.Get() != hero) return;
    hero->InLadder(false, gameObject(), platform->ChangeParent());
    platform->PlayerOut();
}
