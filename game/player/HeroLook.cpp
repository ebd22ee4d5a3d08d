/*
 * Picks the animator's picture variant each frame by comparing the hero's height in the world with
 * its small form's.
 */
#include "game/player/HeroLook.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "game/player/Player.hpp"

void HeroLook::LateUpdate() {
    if (!player_) player_ = GetComponent<Player>();
    if (!animator_) animator_ = GetComponent<engine::Animator>();
    if (!player_ || !animator_) return;
    // Heights in the world: a moving platform's surface compensates the local scale it adds.
    const engine::GameObject* home = player_->parent.Get();
    const float homeHeight = home ? std::abs(home->transform().lossyScale().y) : 1;
    const float small = std::abs(player_->normalScale.y) * homeHeight;
    // With a small height of 1 the big pictures start at 1.25. A small height of 0 would pass the
    // comparison at any scale, so it is ruled out first.
    const bool big = small > 0 && std::abs(transform().lossyScale().y) >= small * BIG_FROM_RATIO;
    animator_->SetVariant(big ? "Big" : "");
}
