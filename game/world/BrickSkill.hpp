#pragma once
#include <cstdint>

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

    SkillType skillType = SkillType::BIG;
    engine::Weak<engine::GameObject> normalBlock, disableBlock;
    engine::Weak<engine::GameObject> skillTemplate;
    bool used = false;
    engine::Weak<Skill> guildSkill;

    void Start() override;
    void HandlerPlayerHeadCollision(Player& player) override;
    void HaveEventHandlerShowHindenBlock() override;
};
