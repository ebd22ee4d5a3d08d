/*
 * Plays levels through the scene controller frame by frame and checks its state, counters and
 * views. Load leaves the controller in READY before its first frame; Play carries on until the
 * ready sequence is over. From there tests pause, time out, lose, restart or revive, and look at
 * what each step resets or keeps. A checkpoint snapshot held by the controller links these steps:
 * passing a checkpoint fills it, and a revive spends it. Frame counts stand for time at 60 frames
 * a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/ui/DialogGameOver.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "session/SessionFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

// Hears the pause event and notes the session state at that moment.
struct PauseListener : BaseBehaviour {
    // One entry for each event: the pause flag it carried and the state the game was in when it
    // arrived.
    std::vector<std::pair<bool, GameState>> heard;
    void DeclareEventHandlers(HandlerDeclarations& declarations) override {
        declarations.On(EventConst::GAME_PAUSE, this, &PauseListener::OnPause);
    }
    // The state is read while the event is being delivered; reading it later would show only the
    // state after the change.
    void OnPause(GamePauseEvent& event) { heard.emplace_back(event.pause, GameManager::Get().game->state); }
};

class GameSceneTest : public SessionFixture {
protected:
    // The weak reference is tested first because a view may already be destroyed; hidden and gone
    // both count as not active.
    bool Active(const engine::Weak<engine::GameObject>& object) { return object && object->activeSelf(); }
};

}  // namespace

TEST_F(GameSceneTest, TheReadySequenceShowsTheLevelThenHidesLoadingThenShrinksTheBannerThenPlays) {
    GameScene& game = Load(1);
    EXPECT_EQ(game.state, GameState::READY) << "set on waking";
    Frame();  // the controller starts and builds the level
    ASSERT_TRUE(game.obLevel);
    EXPECT_EQ(TextOf(game.textReady), "GET READY\nLEVEL 1");

    // What must hold at one moment of the sequence. Rows come in pairs around a change, the last
    // frame before it and the first frame of it.
    struct Step {
        int frame;  // frames after the start
        bool levelActive, loading, banner;
        float bannerScaleY;
        GameState state;
    };
    // At 60 frames a second the level appears after 0.5 s, loading goes at 1 s, the banner shrinks
    // from 2 s and play begins at 2.5 s. The banner's height follows (1 - n/30) squared, with n =
    // 1 at frame 120: (29/30)² is 0.934, and at frame 135 n = 16 gives (14/30)² = 0.218.
    const std::vector<Step> timeline = {
        {29, false, true, true, 1, GameState::READY},  {30, true, true, true, 1, GameState::READY},
        {59, true, true, true, 1, GameState::READY},   {60, true, false, true, 1, GameState::READY},
        // The shrink eases out: its first frame already takes a fifteenth off.
        {119, true, false, true, 1, GameState::READY}, {120, true, false, true, 0.934f, GameState::READY},
        {135, true, false, true, 0.218f, GameState::READY},
        {149, true, false, true, 0, GameState::READY}, {150, true, false, false, 0, GameState::PLAY},
    };
    int at = 0;
    for (const Step& step : timeline) {
        // Step frames count from the start but Frames takes a distance, so only the difference is
        // run: 29 frames, then 1, then 29.
        Frames(step.frame - at);
        at = step.frame;
        SCOPED_TRACE("frame " + std::to_string(step.frame));
        EXPECT_EQ(game.obLevel->activeSelf(), step.levelActive);
        EXPECT_EQ(Active(game.viewLoading), step.loading);
        EXPECT_EQ(game.textLoading->running, step.loading);
        EXPECT_EQ(Active(game.viewReady), step.banner);
        EXPECT_NEAR(game.viewReady->transform().localScale.y, step.bannerScaleY, 0.005f);
        EXPECT_EQ(game.state, step.state);
    }
    EXPECT_TRUE(game.textTime->running);
    // The timer must start with play and not earlier, or the player would lose the 2.5 s of the
    // ready sequence.
    EXPECT_FLOAT_EQ(game.textTime->GetRemainTime(), GameScene::TIME_MAX_DEF);
}

TEST_F(GameSceneTest, TheLevelIsBuiltUnderTheControllerAndItsTotalsCounted) {
    GameScene& game = Play(1);
    engine::GameObject* level = game.obLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "Level1");
    EXPECT_EQ(level->transform().parent(), &game.transform());
    const engine::Vec3 scale = level->transform().localScale;
    // The level is stretched in x, so positions in the level file are multiplied by 1.15 in the
    // world.
    EXPECT_FLOAT_EQ(scale.x, 1.15f);
    EXPECT_FLOAT_EQ(scale.y, 1);
    EXPECT_FLOAT_EQ(scale.z, 0);
    ASSERT_TRUE(game.player);
    EXPECT_TRUE(game.castle);
    EXPECT_FALSE(game.viewBoss);
    EXPECT_EQ(game.numEnemy, 2) << "three enemies, one of them not counted for stars";
    EXPECT_EQ(game.numCoin, 5) << "two coins and a brick holding three";
    EXPECT_NEAR(CameraX(), Hero().position().x, 0.01f) << "the camera starts on the hero";
    EXPECT_EQ(GameManager::GetLastLevelPlay(), 1);
}

TEST_F(GameSceneTest, ARestartBuildsTheLevelAfreshAndZeroesTheAttempt) {
    GameScene& game = Play(1);
    // A weak reference, so that the test can see the old level go without keeping it alive.
    engine::Weak<engine::GameObject> first = game.obLevel;
    game.UpdateScore(300);
    game.UpdateCoin(4);
    game.BreakOneBrick();
    game.PauseGame();
    // False asks for a new attempt; true would be a revive from the checkpoint. The checks up to
    // the hero run before any frame, so the reset has to happen inside the call.
    game.RestartGame(false);
    EXPECT_EQ(game.state, GameState::READY);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.coin, 0);
    EXPECT_EQ(game.numBreakedBrick, 0);
    EXPECT_EQ(TextOf(game.textScore), "0");
    EXPECT_FALSE(game.player) << "the old hero went with the old level";
    Frames(READY_FRAMES);
    EXPECT_FALSE(first) << "the first level is gone";
    ASSERT_TRUE(game.obLevel);
    EXPECT_EQ(game.state, GameState::PLAY);
    // The count catches an old hero that survives beside the new one.
    EXPECT_EQ(runtime->FindAllWithTag("Player").size(), 1u);
}

TEST_F(GameSceneTest, PauseWhileTheBannerShowsDoesNothing) {
    GameScene& game = Load(1);
    Frame();
    Frames(60);
    // The plus sign turns each lambda into a plain function pointer, giving both the same type so
    // that they fit in one list.
    for (auto press : {+[](GameScene& g) { g.OnPauseClick(); }, +[](GameScene& g) { g.OnShopClick(); }}) {
        press(game);
        Frames(2);
        EXPECT_EQ(game.state, GameState::READY);
        EXPECT_FALSE(Current<AbstractDialogData>());
    }
    // The back button is a third way into the pause and has to be ignored in READY as well.
    PressBack();
    EXPECT_EQ(game.state, GameState::READY);
    EXPECT_FALSE(IsOpen<DialogGamePausePrefab>());
}

TEST_F(GameSceneTest, PausePushesItsEventBeforeTheStateChangesAndStopsTheTimer) {
    GameScene& game = Play(1);
    auto* listener = Build(R"({"name": "Listener"})")->AddComponent<PauseListener>();
    Frame();
    game.PauseGame();
    EXPECT_EQ(game.state, GameState::PAUSE);
    const float frozen = game.textTime->GetRemainTime();
    Frames(30);
    EXPECT_FLOAT_EQ(game.textTime->GetRemainTime(), frozen);
    game.ResumeGame();
    EXPECT_EQ(game.state, GameState::PLAY);
    Frames(30);
    // Thirty frames are half a second; the thirty frames spent paused took nothing off.
    EXPECT_NEAR(game.textTime->GetRemainTime(), frozen - 0.5f, 1e-3f);
    // Listeners hear each event while the old state still holds: the pause arrives in PLAY, the
    // resume in PAUSE.
    const std::vector<std::pair<bool, GameState>> expected = {{true, GameState::PLAY}, {false, GameState::PAUSE}};
    EXPECT_EQ(listener->heard, expected);
}

TEST_F(GameSceneTest, TheTimerRunningOutEndsTheAttemptAsATimeout) {
    GameScene& game = Play(1);
    // Both flags are raised first so that the checks below can show the lost attempt clears them.
    GameManager::Get().isBig = true;
    GameManager::Get().isBullet = true;
    // Swaps the level's long timer for one of a single second with the same ending; 61 frames run
    // it out.
    game.textTime->RunDown(1, [&game] { game.TimeOut(); }, false);
    Frames(61);
    EXPECT_EQ(game.state, GameState::GAME_OVER);
    EXPECT_FALSE(game.textTime->running);
    EXPECT_FALSE(GameManager::Get().isBig);
    EXPECT_FALSE(GameManager::Get().isBullet);
    // 179 frames are one short of 3 s, so the dialog must still be absent; the single frame after
    // them completes the 180.
    Frames(179);
    EXPECT_FALSE(Current<DialogGameOver>()) << "the dialog waits 3 s";
    Frame();
    auto record = Current<DialogGameOver>();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isTimeout);
}

TEST_F(GameSceneTest, TheLevelTimeIsTheFullTimerAndEndsTheAttemptWhenItRunsOut) {
    GameScene& game = Play(1);
    // One frame before the full time the game must still be running. The three frames after it
    // leave some slack for rounding in the summed frame times.
    Frames(static_cast<int>(GameScene::TIME_MAX_DEF * 60) - 1);
    EXPECT_EQ(game.state, GameState::PLAY);
    Frames(3);
    EXPECT_EQ(game.state, GameState::GAME_OVER);
}

TEST_F(GameSceneTest, AReviveResumesAtTheCheckpointWithItsTimerScoreCoinsAndCounters) {
    GameScene& game = Play(1);
    // Nearly every field gets a different number, so a value restored into the wrong counter shows
    // up, such as 4 enemies killed against 3 that count for stars.
    MileStone::MileStoneValue snapshot;
    snapshot.id = 2;
    snapshot.currentGameTime = 123;
    snapshot.currentGameCoin = 7;
    snapshot.currentGameScore = 1200;
    snapshot.pos = {23, 3};
    snapshot.numKilledEnemy = 4;
    snapshot.numKilledStarEnemy = 3;
    snapshot.numCollectedCoin = 6;
    snapshot.numBreakedBrick = 5;
    game.passMileStoneValue = snapshot;
    game.numUseRevive = 2;
    game.GameOver(false);
    game.RestartGame(true);
    EXPECT_EQ(TextOf(game.textReady), "READY TO REVIVE!");
    Frames(30);  // the level is shown
    ASSERT_TRUE(game.player);
    // The hero stands one unit right of and above the stored position: (23, 3) becomes (24, 4).
    // This is checked as soon as the level is shown, before play can move the hero.
    EXPECT_FLOAT_EQ(Hero().position().x, 24);
    EXPECT_FLOAT_EQ(Hero().position().y, 4);
    Frames(READY_FRAMES - 30);

    ASSERT_EQ(game.state, GameState::PLAY);
    // The stored time replaces the level's usual limit, so the timer resumes at 123 and does not
    // start full.
    EXPECT_FLOAT_EQ(game.timeMax, 123);
    EXPECT_FLOAT_EQ(game.textTime->GetRemainTime(), 123);
    EXPECT_EQ(game.score, 1200);
    EXPECT_EQ(game.coin, 7);
    EXPECT_EQ(game.numKilledEnemy, 4);
    EXPECT_EQ(game.numKilledStarEnemy, 3);
    EXPECT_EQ(game.numCollectedCoin, 6);
    EXPECT_EQ(game.numBreakedBrick, 5);
    EXPECT_EQ(TextOf(game.textScore), "1,200");
    EXPECT_EQ(TextOf(game.textCoin), "7");
    EXPECT_EQ(game.numUseRevive, 2) << "a revive continues the attempt";
    EXPECT_FALSE(game.passMileStoneValue) << "the checkpoints record themselves again";
    EXPECT_NEAR(CameraX(), 24, 0.01f);
}

TEST_F(GameSceneTest, AReviveToACheckpointTheLevelDoesNotHaveStartsFromTheBeginning) {
    GameScene& game = Play(1);
    // Read before the restart, because the restart destroys this hero.
    const float startX = Hero().position().x;
    MileStone::MileStoneValue snapshot;
    // No checkpoint in level 1 has id 9. The whole snapshot is then discarded, so its score of 500
    // must not appear and the timer is full again.
    snapshot.id = 9;
    snapshot.currentGameScore = 500;
    game.passMileStoneValue = snapshot;
    game.RestartGame(true);
    Frames(READY_FRAMES);
    EXPECT_FLOAT_EQ(Hero().position().x, startX);
    EXPECT_EQ(game.score, 0);
    EXPECT_FLOAT_EQ(game.timeMax, GameScene::TIME_MAX_DEF);
    EXPECT_FALSE(game.passMileStoneValue);
}

TEST_F(GameSceneTest, PassingACheckpointKeepsTheFurthestSnapshot) {
    GameScene& game = Play(1);
    auto* mileStone = Build(R"({"name": "Post"})")->AddComponent<SessionTestMileStone>();
    MileStone::MileStoneValue held;
    held.id = 5;
    held.currentGameScore = 777;  // no checkpoint snapshot carries this
    // The held snapshot has id 5. A lower id leaves it alone, while the same or a higher one
    // replaces it.
    struct Case {
        int id;
        bool replaced;
    };
    for (const Case c : {Case{3, false}, Case{5, true}, Case{7, true}}) {
        // Put back for each case, since a replaced snapshot would change what the next id is
        // compared with.
        game.passMileStoneValue = held;
        mileStone->id = c.id;
        game.PlayerPassMileStone(mileStone->GetMileStoneValue());
        ASSERT_TRUE(game.passMileStoneValue);
        // The score of 777 marks the held snapshot; once it is gone, the new one has taken its
        // place.
        EXPECT_EQ(game.passMileStoneValue->currentGameScore != 777, c.replaced) << "checkpoint " << c.id;
    }
    game.passMileStoneValue.reset();
    game.PlayerPassMileStone(mileStone->GetMileStoneValue());
    EXPECT_TRUE(game.passMileStoneValue) << "the first checkpoint is always kept";
}

TEST_F(GameSceneTest, LevelsWithoutAFileOrWithoutAHeroAreLoggedAndPlayGoesOn) {
    // Level 5 names a map with no file and level 6 a map with no hero. Both must reach PLAY with
    // an empty player, so code that runs during play has to cope with that.
    levelMaps[5] = "Missing";
    levelMaps[6] = "NoPlayer";
    for (int level : {5, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LogCapture log;
        GameScene& game = Play(level);
        EXPECT_FALSE(game.player);
        EXPECT_TRUE(log.Contains("GameScene: level " + std::to_string(level)));
        EXPECT_EQ(game.state, GameState::PLAY) << "the pause button still leads out";
        Frames(30);
        EXPECT_EQ(game.state, GameState::PLAY);
        // The controller is removed before the next round loads its own, so that two scenes never
        // run side by side.
        runtime->Destroy(game.gameObject());
        Frame();
    }
}

TEST_F(GameSceneTest, ADevelopmentBuildWithoutAChosenLevelPlaysTheDebugLevel) {
    struct Case {
        bool dev;
        int selected;
        int expected;
    };
    // The debug level stands in only when a development build has no level chosen: selection 0
    // gives 4, while a selection of 2 stays 2.
    for (const Case c : {Case{true, 0, 4}, Case{true, 2, 2}, Case{false, 3, 3}}) {
        engine::Platform::SetDevelopmentBuild(c.dev);
        GameScene& game = Load(c.selected);
        // Set between loading and the first frame, because the controller settles its level when
        // it starts.
        game.debugLevel = 4;
        Frame();
        EXPECT_EQ(game.level, c.expected);
        EXPECT_EQ(game.obLevel->name, "Level" + std::to_string(c.expected));
        runtime->Destroy(game.gameObject());
        Frame();
    }
    // The build flag is static and would otherwise outlast the loop in whatever state the last
    // case left it.
    engine::Platform::SetDevelopmentBuild(false);
}

TEST_F(GameSceneTest, ScoreAndCoinsShowFormattedAndPulseTheirPanels) {
    GameScene& game = Play(1);
    game.UpdateScore(1200000);
    game.UpdateCoin(3);
    EXPECT_EQ(TextOf(game.textScore), "1,200,000");
    EXPECT_EQ(TextOf(game.textCoin), "3");
    Frame();
    EXPECT_GT(game.viewScore->transform().localScale.x, 1.0f);
    EXPECT_GT(game.viewCoin->transform().localScale.x, 1.0f);
    // The pulse is short: larger than normal after one frame, back to exactly 1 after four.
    Frames(3);
    EXPECT_FLOAT_EQ(game.viewScore->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(game.viewCoin->transform().localScale.x, 1);
}

TEST_F(GameSceneTest, CountersFollowKillsCoinsAndBricks) {
    GameScene& game = Play(1);
    auto* counted = Build(R"({"name": "A"})")->AddComponent<SessionTestEnemy>();
    auto* ignored = Build(R"({"name": "B"})")->AddComponent<SessionTestEnemy>();
    ignored->ignoreStar = true;
    // The argument tells whether to leave the kill out of the star count. Both kills raise the
    // total to 2, but only the first one counts for stars.
    game.KillOneEnemy(counted->ignoreStar);
    game.KillOneEnemy(ignored->ignoreStar);
    game.CollectedOneCoin();
    game.BreakOneBrick();
    EXPECT_EQ(game.numKilledEnemy, 2);
    EXPECT_EQ(game.numKilledStarEnemy, 1);
    EXPECT_EQ(game.numCollectedCoin, 1);
    EXPECT_EQ(game.numBreakedBrick, 1);
}

TEST(GameSceneStars, OneForFinishingOneForCoinsOneForEnemies) {
    struct Case {
        int numCoin, collected, numEnemy, killed, stars;
    };
    // Finishing always gives one star. The coin and enemy stars need a share above 0.6, and 2 of 3
    // is enough. Zero totals differ: a level without enemies grants the enemy star, but one
    // without coins does not grant the coin star, so all zeros give 2 stars.
    const std::vector<Case> cases = {
        {10, 7, 0, 0, 3},  // 0.7 of the coins, no enemies
        {10, 6, 0, 0, 2},  // 0.6 is not enough
        {3, 2, 0, 0, 3},   // 0.667 is enough
        {0, 0, 0, 0, 2},   // nothing to collect or defeat
        {0, 0, 3, 2, 2},   // two of three enemies
        {0, 0, 10, 6, 1},  // six of ten enemies
        {10, 10, 10, 7, 3},
        {10, 1, 10, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameScene::NumStar(c.numCoin, c.collected, c.numEnemy, c.killed), c.stars)
            << c.collected << "/" << c.numCoin << " coins, " << c.killed << "/" << c.numEnemy << " enemies";
    }
}

TEST_F(GameSceneTest, TheBossBarFillsWithTheBossHealthAndShowsOnceHit) {
    levelMaps[2] = "Arena";
    GameScene& game = Play(2);
    ASSERT_EQ(game.listBoss.size(), 2u);
    EXPECT_TRUE(game.viewBoss);
    game.UpdateBossBlood(10, 10);
    EXPECT_FLOAT_EQ(game.bossBloodProgress->fillAmount, 1);
    EXPECT_FALSE(Active(game.viewBossBlood)) << "full health does not show the bar";
    // The full health comes first and the current health second, so 4 of 10 fills 0.4 of the bar.
    game.UpdateBossBlood(10, 4);
    EXPECT_FLOAT_EQ(game.bossBloodProgress->fillAmount, 0.4f);
    EXPECT_TRUE(Active(game.viewBossBlood));
}

TEST_F(GameSceneTest, KillBossRemovesTheFirstLiveBossWithThatId) {
    levelMaps[2] = "Arena";
    GameScene& game = Play(2);
    ASSERT_EQ(game.listBoss.size(), 2u);
    EXPECT_EQ(game.listBoss[0]->bossId, 7);
    game.KillBoss(99);
    EXPECT_EQ(game.listBoss.size(), 2u) << "no boss has that id";
    // Boss 8 is the second entry. That 7 remains shows the match goes by id and not by position in
    // the list.
    game.KillBoss(8);
    ASSERT_EQ(game.listBoss.size(), 1u);
    EXPECT_EQ(game.listBoss[0]->bossId, 7);
    game.KillBoss(7);
    EXPECT_TRUE(game.listBoss.empty());
    // A repeated kill finds an empty list and must leave it so.
    game.KillBoss(7);
    EXPECT_TRUE(game.listBoss.empty());
}

TEST_F(GameSceneTest, ARevivalPutsTheHeroAtTheFurthestCheckpointItPassedWithWhatItHadThere) {
    GameScene& game = Play(1);
    // Score and coins are set before the checkpoint so that the snapshot holds 300 and 2; the
    // score update after it must be lost in the revive.
    game.UpdateScore(300);
    game.UpdateCoin(2);
    const engine::Vec3 at = Hero().position();
    Hero().SetPosition({24, at.y, at.z});  // past both checkpoints, out of a pipe
    Frame();
    ASSERT_TRUE(game.passMileStoneValue);
    // One jump passes both checkpoints in the same frame, and the further one is the one that is
    // kept.
    EXPECT_EQ(game.passMileStoneValue->id, 2);
    const float timeThere = game.passMileStoneValue->currentGameTime;
    EXPECT_GT(timeThere, 240);
    game.UpdateScore(500);
    game.GameOver(false);
    game.RestartGame(true);
    Frames(READY_FRAMES + 1);
    // The checkpoint sits at x 20 in the level file. The level's stretch makes that 20 × 1.15 =
    // 23, and the hero is placed one unit further on, at 24.
    EXPECT_NEAR(Hero().position().x, 20 * 1.15f + 1, 1e-3f);
    EXPECT_EQ(game.score, 300);
    EXPECT_EQ(game.coin, 2);
    EXPECT_FLOAT_EQ(game.timeMax, timeThere);
}
