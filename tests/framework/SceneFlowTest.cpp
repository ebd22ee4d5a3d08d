/*
 * Loads scenes by name through the runtime or by EScene through MySceneManager, steps frames, and
 * checks which scene is active and which start-up steps were logged. The steps are read back from
 * the captured log, so a LogCapture has to exist before the load whose steps are counted. A load
 * shows its effect only in stepped frames, which is why the checks on the active scene come after
 * Frames.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "game/framework/Constant.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/ui/GameScene.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

class SceneFlowTest : public GameFixture {
protected:
    // Keeps the lines that begin with the prefix, in logged order, and cuts it off. The prefix is
    // 10 characters long, so "Start-up: GameManager.Init" gives "GameManager.Init"; changing it
    // means changing the 10 as well.
    std::vector<std::string> StartupSteps(const LogCapture& log) {
        std::vector<std::string> steps;
        for (auto& l : log.lines()) {
            if (l.rfind("Start-up: ", 0) == 0) steps.push_back(l.substr(10));
        }
        return steps;
    }
};

TEST_F(SceneFlowTest, SplashRunsTheChainOnceAndGoesHomeAfterThreeSeconds) {
    LogCapture log;
    runtime->scenes().LoadSceneAsync("SPLASH");
    // Runs on past frame 181, where HOME is due, so a further scene load would upset the exact
    // count below.
    Frames(200);
    const std::vector<std::string> expected = {
        "AppConfig.InitAppConfig",     "SoundManager.InitSound",          "GameManager.Init",
        "GameStatsManager.InitGameAnalytics", "AnalyticsManager.InitAnalytics", "AttributionManager.InitAttribution",
        "AdsManager.InitAds",          "SocialManager.InitSocial",        "ConnectionManager.InitConnection",
        "time of install"};
    EXPECT_EQ(StartupSteps(log), expected);
    EXPECT_TRUE(log.Contains("Scene loaded: SPLASH (frame 0)"));
    EXPECT_TRUE(log.Contains("Scene loaded: HOME (frame 181)"));
    EXPECT_EQ(log.Count("Scene loaded: "), 2);
    EXPECT_EQ(runtime->scenes().activeScene(), "HOME");
    EXPECT_EQ(MySceneManager::Instance()->currentScene, EScene::HOME);
    EXPECT_EQ(MySceneManager::Instance()->oldScene, EScene::SPLASH);
    EXPECT_NE(engine::GameObject::Find("MainCanvas"), nullptr);
}

TEST_F(SceneFlowTest, StartingOnTheLevelSceneRunsTheChainFromItsWake) {
    LogCapture log;
    runtime->scenes().LoadSceneAsync("GAME");
    Frames(1);
    EXPECT_EQ(StartupSteps(log).size(), 10u);
    ASSERT_NE(GameManager::Get().game.Get(), nullptr);
    EXPECT_EQ(GameManager::Get().game.Get()->gameObject()->name, "GameScene");
}

TEST_F(SceneFlowTest, LaterScenesSkipTheChainAndKeepTheInstallTime) {
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(1);
    const int installed = engine::Prefs::GetInt(Constant::Pref::TIME_INSTALL);
    EXPECT_GT(installed, 1'600'000'000);
    // 1234 lies far below the bound just checked, so a later write of the real time could not pass
    // unnoticed.
    engine::Prefs::SetInt(Constant::Pref::TIME_INSTALL, 1234);
    LogCapture log;
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(1);
    EXPECT_TRUE(StartupSteps(log).empty());
    EXPECT_EQ(engine::Prefs::GetInt(Constant::Pref::TIME_INSTALL), 1234);

    // A new process with the same data folder keeps the first value too.
    runtime.reset();
    // The reset above ends the old runtime before this one is built.
    runtime = std::make_unique<engine::Runtime>();
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt(Constant::Pref::TIME_INSTALL), 1234);
}

TEST_F(SceneFlowTest, SceneManagerNamesAndBack) {
    MySceneManager* scenes = MySceneManager::Instance();
    scenes->BackScene();
    Frames(1);
    EXPECT_EQ(runtime->scenes().activeScene(), "SPLASH") << "both fields start at SPLASH";
    scenes->ChangeScene(EScene::SELECT_LEVEL);
    // No frame runs between the two changes: oldScene moves with the call itself, and the frame
    // afterwards shows the last scene asked for.
    scenes->ChangeScene(EScene::GAME);
    EXPECT_EQ(scenes->oldScene, EScene::SELECT_LEVEL);
    Frames(1);
    EXPECT_EQ(runtime->scenes().activeScene(), "GAME");
    scenes->ChangeScene(EScene::SELECT_LEVEL);
    Frames(1);
    EXPECT_EQ(runtime->scenes().activeScene(), "SELECTLEVEL");
    EXPECT_EQ(MySceneManager::Instance(), scenes) << "the service survives scene changes";
}
