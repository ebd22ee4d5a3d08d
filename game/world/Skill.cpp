/*
 * Handles an item in two roles, told apart by shown_: one placed in the level gets its picture in
 * Start, while one released by a brick gets it in Show, which then lifts it and makes it eatable
 * at the top. Show has to run before Start on a released item, or Start would treat it as a placed
 * one and dim it. Once `run` is set, Update moves the item through the character controller, and
 * ChangeDirect reverses it.
 */
#include "game/world/Skill.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/EnemyChangeDirect.hpp"

void Skill::Awake() {
    BaseBehaviour::Awake();
    const engine::Vec3 scale = transform().localScale;
    // The size before any turn; ChangeDirect builds the mirrored scale from it.
    normalScale = {scale.x, scale.y};
    character = GetComponent<engine::CharacterController2D>();
}

void Skill::Start() {
    BaseBehaviour::Start();
    // Show has already chosen the picture, and the dimming below is not meant for a released item.
    if (shown_) return;
    DisplaySprite(skillType);
    // Placed ready to eat, it is a pickup of its own; otherwise the guide of a brick's item.
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get(); sprite && !eatAble) sprite->SetAlpha(GUIDE_ALPHA);
}

void Skill::Update() {
    if (run && session_.InPlay(*this)) Move();
}

void Skill::Show(BrickSkill::SkillType type) {
    if (LevelSession* session = session_.Get(*this)) session->PlaySound(ESound::ITEM_SHOW);
    shown_ = true;
    skillType = type;
    DisplaySprite(type);
    engine::Transform& t = transform();
    // The rise starts from the current local height: an item at local y = 2 stops at 3 after half
    // a second, and cannot be eaten before that.
    engine::Tween::LocalMoveY(t, t.localPosition.y + RISE, RISE_SECONDS).OnComplete([this, type] {
        eatAble = true;
        // Only the grow item walks off; the fire item and the star wait on the brick.
        if (type == BrickSkill::SkillType::BIG) run = true;
    });
}

void Skill::DisplaySprite(BrickSkill::SkillType type) {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    switch (type) {
        case BrickSkill::SkillType::BIG:
            animator->Play("SkillBig");
            break;
        case BrickSkill::SkillType::BULLET:
            animator->Play("SkillBullet");
            break;
        case BrickSkill::SkillType::STAR:
            animator->Play("SkillStar");
            break;
    }
}

void Skill::Move() {
    engine::CharacterController2D* mover = character.Get();
    const LevelSession* session = session_.Get(*this);
    if (!mover || !session) return;
    const float dt = engine::Time::deltaTime();
    if (mover->collisionState.below) {
        velocity.y = 0;
    } else {
        // Downward speed is negative, so std::max is what limits the fall. With gravity -30, a
        // limit of -15 and a frame of 0.02 s, a speed of -14.9 would become -15.5 and is held at
        // -15.
        velocity.y = std::max(velocity.y + session->Gravity() * dt, session->MinVelocityY());
    }
    mover->Move(velocity * dt);
}

void Skill::ChangeDirect(EnemyChangeDirect* changeDirect) {
    // A marker the item is not approaching is ignored, so an item walking away from it is not
    // turned back.
    if (changeDirect && !changeDirect->Approaching(transform().position().x, direct)) return;
    // The facing and the horizontal speed flip together, so that the picture keeps matching the
    // walk: 1 and 2 become -1 and -2.
    direct = -direct;
    velocity.x = -velocity.x;
    engine::Transform& t = transform();
    t.localScale = {static_cast<float>(direct) * normalScale.x, normalScale.y, t.localScale.z};
}
