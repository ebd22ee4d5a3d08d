#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"
#include "game/world/BrickSkill.hpp"

namespace engine {
class CharacterController2D;
class SpriteRenderer;
}  // namespace engine
class EnemyChangeDirect;

// A released item: rises out of its brick; the grow item then walks and turns at turn markers.
class Skill : public BaseBehaviour {
public:
    static constexpr float RISE = 1;  // units out of the brick
    static constexpr double RISE_SECONDS = 0.5;

    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    engine::Vec2 velocity{2, 0};
    BrickSkill::SkillType skillType = BrickSkill::SkillType::BIG;
    bool run = false;
    int direct = 1;
    engine::Vec2 normalScale{1, 1};
    bool eatAble = false;
    engine::Weak<engine::CharacterController2D> character;

    static constexpr float GUIDE_ALPHA = 0.4f;  // a guide is a see-through hint, not a pickup

    void Awake() override;
    // A skill placed in the level (not released by a brick) shows its item: see-through when it
    // is a brick's guide (not eatable), whole when it is placed ready to eat.
    void Start() override;
    void Update() override;
    // Rises out of the brick, then may be eaten (and the grow item starts walking).
    void Show(BrickSkill::SkillType type);
    // Plays the picture of the kind; an unknown kind leaves the picture as it is.
    void DisplaySprite(BrickSkill::SkillType type);
    virtual void Move();
    // changeDirect: the turn marker that asks, or nullptr for an unconditional turn.
    virtual void ChangeDirect(EnemyChangeDirect* changeDirect);

private:
    SessionLink session_;
    bool shown_ = false;  // released by a brick
};
