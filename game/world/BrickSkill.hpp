#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Weak.hpp"
#include "game/world/BaseBrick.hpp"

namespace engine {
class GameObject;
}
class Skill;

// The item brick: releases the grow item, the fire item or the star once.
class BrickSkill : public BaseBrick {
public:
    enum class SkillType : std::int32_t { BIG = 0, BULLET = 1, STAR = 2 };
    static constexpr int SKILL_SCORE = 50;

    SkillType skillType = SkillType::BIG;
    engine::Weak<engine::GameObject> normalBlock, disableBlock;
    // The stored tree of the released item (a Skill).
    std::string skill = "Prefabs/LevelObjects/Skill";
    bool used = false;
    // A guide item placed next to the brick; it goes when the brick is first struck.
    engine::Weak<Skill> guildSkill;

    void Start() override;
    void HandlerPlayerHeadCollision(LevelHero& player) override;
    // The booster does not reveal a used brick nor one that a guide item already points out.
    void HaveEventHandlerShowHindenBlock() override;

private:
    void ReleaseItem();
};
