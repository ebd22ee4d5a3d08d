/*
 * Launches the hero when it enters the trigger during play and ignores other colliders. The
 * animation is optional: without a parent or an animator the launch still happens.
 */
#include "game/world/Trampoline.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "game/level/LevelHero.hpp"
#include "game/world/FixtureContact.hpp"

void Trampoline::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!FixtureContact::GamePlaying(*this)) return;
    LevelHero* hero = FixtureContact::Hero(other);
    if (!hero) return;
    if (const engine::Transform* parent = transform().parent()) {
        if (auto* animator = parent->gameObject().GetComponent<engine::Animator>()) animator->Play("Trampoline");
    }
    hero->PlayerJumpInTrampoline(forceVelocityY);
}
