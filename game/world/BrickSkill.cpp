/*
 * Runs a brick that reacts to the first head hit only. That hit marks the brick used, removes the
 * linked guide item, moves the brick, shows the disabled block, releases the item and adds the
 * score. ReleaseItem places the item under the brick's transform and tells it which type to show.
 */
#include "game/world/BrickSkill.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/world/Skill.hpp"

void BrickSkill::Start() {
    BaseBrick::Start();
    ReportMissing(normalBlock.Get(), "normalBlock");
    ReportMissing(disableBlock.Get(), "disableBlock");
    if (auto* block = normalBlock.Get()) block->SetActive(true);
}

void BrickSkill::HaveEventHandlerShowHindenBlock() {
    if (!used && !guildSkill) HandlerShowHidden();
}

void BrickSkill::HandlerPlayerHeadCollision(LevelHero&) {
    if (used) return;
    // Set before the rest, so the brick stays spent, and the score is still added, even when
    // ReleaseItem finds no Skill.
    used = true;
    if (Skill* guide = guildSkill.Get()) engine::Runtime::Current().Destroy(guide->gameObject());
    MoveBrick();
    if (auto* block = disableBlock.Get()) block->SetActive(true);
    ReleaseItem();
    if (LevelSession* session = Session()) session->UpdateScore(SKILL_SCORE);
}

void BrickSkill::ReleaseItem() {
    engine::GameObject* made = engine::PrefabLoader::Instantiate(skill, &transform());
    Skill* item = made ? made->GetComponent<Skill>() : nullptr;
    if (!item) {
        engine::Log::Error("BrickSkill: no Skill in " + skill);
        return;
    }
    engine::Transform& t = made->transform();
    t.localScale = {1, 1, 1};
    // Local values, so the item starts at the brick's own position whatever placement the prefab
    // stored.
    t.localPosition = {0, 0, 0};
    // A big hero has no use for the grow item: the brick gives the fire item from now on.
    const LevelSession* session = Session();
    const LevelHero* hero = session ? session->Hero() : nullptr;
    if (skillType == SkillType::BIG && hero && hero->IsBig()) skillType = SkillType::BULLET;
    item->Show(skillType);
}
