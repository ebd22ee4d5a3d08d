#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"

// Kept free of game code so that the fuzz target can use it too.

// Stand-ins for the level object kinds, with fields of the kinds the real ones carry, so the
// loader is tested on what it sets and links, not on how the kinds behave.
struct LevelTestActor : engine::Behaviour {
    int id = 0;
    engine::Color tint;
    std::string label;
};
struct LevelTestBrick : engine::Behaviour {
    bool hide = false;
    int numCoin = 0;
    int skillType = 0;
    engine::Weak<LevelTestActor> guildSkill;
    int numCoinAtAwake = -1;
    void Awake() override { numCoinAtAwake = numCoin; }
};
struct LevelTestPipe : engine::Behaviour {
    engine::Weak<LevelTestPipe> pipeOut;
    int inType = 0;
    int outType = 0;
};
struct LevelTestEnemy : engine::Behaviour {
    bool ignoreStar = false;
    std::vector<engine::Weak<LevelTestEnemy>> followEnemyList;
    engine::Vec2 walkVelocity{2, 0};
};
struct LevelTestPlatform : engine::Behaviour {
    std::vector<engine::Weak<engine::GameObject>> moveSteps;
    int ladderType = 0;
    std::vector<engine::Vec3> waypoints;
};

inline void RegisterLevelTestKinds() {
    auto& r = engine::ComponentRegistry::Global();
    if (r.Contains("LevelTestActor")) return;
    r.Register<LevelTestActor>("LevelTestActor")
        .Field("id", &LevelTestActor::id)
        .Field("tint", &LevelTestActor::tint)
        .Field("label", &LevelTestActor::label);
    r.Register<LevelTestBrick>("LevelTestBrick")
        .Field("hide", &LevelTestBrick::hide)
        .Field("numCoin", &LevelTestBrick::numCoin)
        .Field("skillType", &LevelTestBrick::skillType)
        .Field("guildSkill", &LevelTestBrick::guildSkill);
    r.Register<LevelTestPipe>("LevelTestPipe")
        .Field("pipeOut", &LevelTestPipe::pipeOut)
        .Field("inType", &LevelTestPipe::inType)
        .Field("outType", &LevelTestPipe::outType);
    r.Register<LevelTestEnemy>("LevelTestEnemy")
        .Field("ignoreStar", &LevelTestEnemy::ignoreStar)
        .Field("followEnemyList", &LevelTestEnemy::followEnemyList)
        .Field("walkVelocity", &LevelTestEnemy::walkVelocity);
    r.Register<LevelTestPlatform>("LevelTestPlatform")
        .Field("moveSteps", &LevelTestPlatform::moveSteps)
        .Field("ladderType", &LevelTestPlatform::ladderType)
        .Field("waypoints", &LevelTestPlatform::waypoints);
}
