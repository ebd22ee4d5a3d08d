/*
 * Binds component names to the level's fixture classes and lists the members that can be reached
 * by field name. Each Register call opens one type's entry, and the chained Field calls fill it.
 * The paths, speeds and links that the moving fixtures start from are listed, while values they
 * work out as they run, such as their tweens, are left out.
 */
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/world/FireFly.hpp"
#include "game/world/Flag.hpp"
#include "game/world/Ladder.hpp"
#include "game/world/LadderOb.hpp"
#include "game/world/MileStone.hpp"
#include "game/world/MusicArea.hpp"
#include "game/world/Pipe.hpp"
#include "game/world/SwimBubble.hpp"
#include "game/world/Thorny.hpp"
#include "game/world/Trampoline.hpp"
#include "game/world/WorldComponents.hpp"
#include "game/world/WorldText.hpp"

void RegisterFixtureComponents(engine::ComponentRegistry& registry) {
    registry.Register<Pipe>("Pipe")
        .Field("pipeOut", &Pipe::pipeOut)
        .Field("playerDisplay", &Pipe::playerDisplay)
        .Field("inType", &Pipe::inType)
        .Field("outType", &Pipe::outType);
    // running, player and playerInLeft have no entry: the platform sets them itself as it starts
    // moving or as the hero steps on.
    registry.Register<Ladder>("Ladder")
        .Field("moveSteps", &Ladder::moveSteps)
        .Field("waypoints", &Ladder::waypoints)
        .Field("velocity", &Ladder::velocity)
        .Field("minVelocity", &Ladder::minVelocity)
        .Field("seesawRotaionSpeed", &Ladder::seesawRotaionSpeed)
        .Field("ladderType", &Ladder::ladderType)
        .Field("ladderOb", &Ladder::ladderOb)
        .Field("board", &Ladder::board)
        .Field("moveStepDirect", &Ladder::moveStepDirect);
    // The link from surface to platform; Ladder holds the opposite one in ladderOb. Both are
    // needed: the platform moves the surface through its link, and the surface reports the hero
    // through this one.
    registry.Register<LadderOb>("LadderOb").Field("ladder", &LadderOb::ladder);
    registry.Register<Trampoline>("Trampoline").Field("forceVelocityY", &Trampoline::forceVelocityY);
    registry.Register<Thorny>("Thorny");
    registry.Register<FireFly>("FireFly")
        .Field("moveSteps", &FireFly::moveSteps)
        .Field("waypoints", &FireFly::waypoints)
        .Field("velocity", &FireFly::velocity)
        .Field("moveStepDirect", &FireFly::moveStepDirect);
    registry.Register<MusicArea>("MusicArea").Field("music", &MusicArea::music);
    registry.Register<SwimBubble>("SwimBubble")
        .Field("spriteRenderer", &SwimBubble::spriteRenderer)
        .Field("velocity", &SwimBubble::velocity)
        .Field("gravityUp", &SwimBubble::gravityUp);
    registry.Register<MileStone>("MileStone")
        .Field("id", &MileStone::id)
        .Field("passSprite", &MileStone::passSprite)
        .Field("textContent", &MileStone::textContent);
    // steps and scores are matched by index, so both lists must keep the same order, top mark
    // first.
    registry.Register<Flag>("Flag")
        .Field("waving", &Flag::waving)
        .Field("steps", &Flag::steps)
        .Field("bottomFlag", &Flag::bottomFlag)
        .Field("textBonus", &Flag::textBonus)
        .Field("scores", &Flag::scores);
    registry.Register<WorldText>("WorldText").Field("sortingOrder", &WorldText::sortingOrder);
}
