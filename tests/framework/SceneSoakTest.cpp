#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.hpp"
#include "game/framework/EventConst.hpp"
#include "game/framework/MySceneManager.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

// Going round the scenes again and again must not grow the world: every visit of a scene
// leaves as many objects, tweens and event handlers as the visit before.
namespace {
constexpr int ROUNDS = 12;
constexpr int FRAMES_PER_SCENE = 40;
}  // namespace

class SceneSoakTest : public GameFixture {
protected:
    void Visit(EScene scene) {
        MySceneManager::Instance()->ChangeScene(scene);
        Frames(FRAMES_PER_SCENE);
    }
    std::string Census() {
        return "objects " + std::to_string(runtime->ObjectCount()) + ", tweens " +
               std::to_string(runtime->tweens().ActiveCount()) + ", pause handlers " +
               std::to_string(EventManager::HandlerCount(EventConst::GAME_PAUSE)) + ", coin handlers " +
               std::to_string(EventManager::HandlerCount(EventConst::UPDATE_COIN));
    }
};

TEST_F(SceneSoakTest, RoundsOfTheScenesLeaveTheWorldAsTheyFoundIt) {
    LogCapture log;
    GameManager::Get().selectedLevel = 1;
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(FRAMES_PER_SCENE);
    // The first round makes the services that live for the whole run.
    Visit(EScene::SELECT_LEVEL);
    Visit(EScene::GAME);
    Visit(EScene::HOME);
    const std::string atHome = Census();
    for (int round = 0; round < ROUNDS; ++round) {
        Visit(EScene::SELECT_LEVEL);
        Visit(EScene::GAME);
        Visit(EScene::SELECT_LEVEL);
        Visit(EScene::HOME);
        ASSERT_EQ(Census(), atHome) << "after round " << round;
        ASSERT_EQ(runtime->scenes().activeScene(), "HOME");
    }
    EXPECT_EQ(log.Count("Scene loaded: GAME"), ROUNDS + 1);
    EXPECT_EQ(log.Count("Scene loaded: HOME"), ROUNDS + 2);
}
