/*
 * Watches the hero's state, ground contact and fall speed from one frame to the next, and starts a
 * stretch or a squash when they change. Kick sets the shape and restarts the easing, Puff drops
 * the dust, and the end of LateUpdate writes the eased shape to the sprite.
 */
#include "game/player/HeroSquash.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/player/Player.hpp"

void HeroSquash::LateUpdate() {
    if (!player_) player_ = GetComponent<Player>();
    if (!sprite_) sprite_ = GetComponent<engine::SpriteRenderer>();
    if (!player_ || !sprite_) return;
    const auto* mover = player_->character.Get();
    const bool onGround = mover && mover->collisionState.below;
    const PlayerState state = player_->state;
    if (state == PlayerState::DIE || state == PlayerState::FALL_WHEN_DIE || state == PlayerState::PAUSE) {
        age_ = EASE_FRAMES;  // no bounce in death or inside a pipe
    } else if (!player_->inSea && state == PlayerState::JUMP && lastState_ != PlayerState::JUMP) {
        Kick({STRETCH_X, STRETCH_Y});
        Puff();
    } else if (!player_->inSea && onGround && !wasOnGround_ && -lastVelocityY_ >= HARD_LANDING) {
        // Harder landings squash more: from 40 per cent of the full squash up.
        const float hard = std::clamp((-lastVelocityY_ - HARD_LANDING) / (FASTEST_FALL - HARD_LANDING), 0.0f, 1.0f);
        const float amount = 0.4f + 0.6f * hard;
        Kick({1 + (SQUASH_X - 1) * amount, 1 + (SQUASH_Y - 1) * amount});
        Puff();
    }
    // Remembered in death and pipes too, and only after the comparisons above, which need the old
    // values.
    lastState_ = state;
    wasOnGround_ = onGround;
    lastVelocityY_ = player_->velocity.y;

    // The age grows before it is used, so a kick first shows at 0.9 squared, 81 per cent of its
    // shape; at age 10 the scale is exactly 1.
    if (age_ < EASE_FRAMES) ++age_;
    const float left = 1 - static_cast<float>(age_) / EASE_FRAMES;
    const float ease = left * left;
    sprite_->drawScale = {1 + (kick_.x - 1) * ease, 1 + (kick_.y - 1) * ease};
}

void HeroSquash::Kick(engine::Vec2 shape) {
    kick_ = shape;
    age_ = 0;
}

void HeroSquash::Puff() {
    engine::GameObject* home = player_->parent.Get();
    engine::GameObject* puff = engine::PrefabLoader::Instantiate(dust, home ? &home->transform() : nullptr);
    if (!puff) return;  // the loader has said what is missing
    const engine::BoxCollider2D* box = player_->GetCollider2D();
    const engine::Vec3 at = transform().position();
    // The dust sits at the bottom of the box, or at the hero's middle when there is no box.
    puff->transform().SetPosition({at.x, box ? box->bounds().Min().y : at.y, at.z});
}
