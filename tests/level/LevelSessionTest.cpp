#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/player/Player.hpp"
#include "game/world/BrickCoin.hpp"
#include "support/FakeLevelSession.hpp"
#include "support/GameFixture.hpp"

namespace {

// Level objects find the session of the level they are in among their parents; nothing reaches
// a session by a global, so two levels side by side keep their own counts.
class LevelSessionTest : public GameFixture {
protected:
    FakeLevelSession& MakeSession(const std::string& name) {
        return *runtime->CreateObject(name)->AddComponent<FakeLevelSession>();
    }
    // A shipped template inside `session`'s level, `depth` objects below it.
    engine::GameObject& Place(FakeLevelSession& session, const std::string& kind, int depth = 1) {
        engine::Transform* parent = &session.transform();
        for (int i = 1; i < depth; ++i) parent = &runtime->CreateObject("Layer", &parent->gameObject())->transform();
        engine::GameObject* object = engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/" + kind, parent);
        if (!object) throw std::runtime_error("no " + kind);
        return *object;
    }
};

TEST_F(LevelSessionTest, ABrickStruckInOneLevelPaysThatLevelsSessionAlone) {
    FakeLevelSession& first = MakeSession("First");
    FakeLevelSession& second = MakeSession("Second");
    struct Case {
        FakeLevelSession* session;
        int depth;  // how far below the session the objects sit
    };
    for (const Case& c : {Case{&first, 1}, Case{&second, 3}}) {
        Player& hero = *Place(*c.session, "Player", c.depth).GetComponent<Player>();
        BrickCoin& brick = *Place(*c.session, "BrickCoin", c.depth).GetComponent<BrickCoin>();
        brick.numCoin = 1;
        Frames(1);
        EXPECT_EQ(brick.Session(), c.session);
        EXPECT_EQ(hero.Session(), c.session);
        brick.PlayerHeadCollision(hero);
    }
    for (FakeLevelSession* session : {&first, &second}) {
        SCOPED_TRACE(session->gameObject()->name);
        EXPECT_EQ(session->score, BrickCoin::COIN_SCORE);
        EXPECT_EQ(session->coin, 1) << "the hero's coin";
        EXPECT_EQ(session->numCollectedCoin, 1);
        EXPECT_EQ(std::count(session->sounds.begin(), session->sounds.end(), ESound::COIN), 1);
    }
}

TEST_F(LevelSessionTest, AnObjectOutsideALevelHasNoSessionUntilItIsPutInOne) {
    engine::GameObject& loose = *engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/BrickCoin");
    BrickCoin& brick = *loose.GetComponent<BrickCoin>();
    EXPECT_EQ(brick.Session(), nullptr);
    EXPECT_FALSE(brick.SessionInPlay());

    FakeLevelSession& session = MakeSession("Level");
    loose.transform().SetParent(&session.transform());
    EXPECT_EQ(brick.Session(), &session) << "a miss is not kept";
    session.state = GameState::PAUSE;
    EXPECT_FALSE(brick.SessionInPlay());
    session.state = GameState::PLAY;
    EXPECT_TRUE(brick.SessionInPlay());

    // The session goes (the level scene is left) while the object is still there.
    loose.transform().SetParent(nullptr);
    runtime->Destroy(session.gameObject());
    Frames(1);
    EXPECT_EQ(brick.Session(), nullptr);
}

}  // namespace
