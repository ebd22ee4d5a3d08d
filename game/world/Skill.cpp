#include "game/world/Skill.hpp"

// Placeholder bodies so the game links while the items are being written.
void Skill::Awake() {}
void Skill::Update() {}
void Skill::Show(BrickSkill::SkillType type) { skillType = type; }
void Skill::DisplaySprite(BrickSkill::SkillType) {}
void Skill::Move() {}
void Skill::ChangeDirect(EnemyChangeDirect*) {}
