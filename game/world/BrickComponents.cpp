/*
 * Binds component names to the brick classes and the classes used with them, and lists for each
 * the member that a field name stands for. Each Register call opens the entry of one type, and the
 * Field calls chained to it add that type's members. BrickBreak, BrickCoin and BrickSkill name
 * BaseBrick as their base, so the sprite and hiding fields they share are listed once, there. A
 * type without Field calls is entered by name alone.
 */
#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/BaseBrick.hpp"
#include "game/world/BreakPath.hpp"
#include "game/world/BrickBreak.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/BrickEnemyCollider.hpp"
#include "game/world/BrickSkill.hpp"
#include "game/world/Coin.hpp"
#include "game/world/CoinUp.hpp"
#include "game/world/HideSprite.hpp"
#include "game/world/Skill.hpp"
#include "game/world/WorldComponents.hpp"

void RegisterBrickComponents(engine::ComponentRegistry& registry) {
    registry.Register<HideSprite>("HideSprite");
    registry.Register<BaseBrick>("BaseBrick")
        .Field("spriteRenderer", &BaseBrick::spriteRenderer)
        .Field("hide", &BaseBrick::hide)
        .Field("hideSprite", &BaseBrick::hideSprite);
    registry.Register<BrickBreak>("BrickBreak")
        .Base("BaseBrick")
        .Field("breakPath", &BrickBreak::breakPath)
        .Field("getScore", &BrickBreak::getScore);
    registry.Register<BrickCoin>("BrickCoin")
        .Base("BaseBrick")
        .Field("numCoin", &BrickCoin::numCoin)
        .Field("normalBlock", &BrickCoin::normalBlock)
        .Field("disableBlock", &BrickCoin::disableBlock)
        .Field("coinUp", &BrickCoin::coinUp);
    // used is a field too, so a BrickSkill set up with it true ignores head hits from the start.
    // skillType can change during play, as ReleaseItem turns BIG into BULLET for a big hero.
    registry.Register<BrickSkill>("BrickSkill")
        .Base("BaseBrick")
        .Field("skillType", &BrickSkill::skillType)
        .Field("normalBlock", &BrickSkill::normalBlock)
        .Field("disableBlock", &BrickSkill::disableBlock)
        .Field("skill", &BrickSkill::skill)
        .Field("used", &BrickSkill::used)
        .Field("guildSkill", &BrickSkill::guildSkill);
    registry.Register<BrickEnemyCollider>("BrickEnemyCollider")
        .Field("baseBrick", &BrickEnemyCollider::baseBrick);
    registry.Register<BreakPath>("BreakPath")
        .Field("spriteRenderer", &BreakPath::spriteRenderer)
        .Field("velocity", &BreakPath::velocity)
        .Field("running", &BreakPath::running);
    registry.Register<CoinUp>("CoinUp");
    registry.Register<Coin>("Coin");
    registry.Register<Skill>("Skill")
        .Field("spriteRenderer", &Skill::spriteRenderer)
        .Field("velocity", &Skill::velocity)
        .Field("skillType", &Skill::skillType)
        .Field("run", &Skill::run)
        .Field("direct", &Skill::direct)
        .Field("eatAble", &Skill::eatAble);
}
