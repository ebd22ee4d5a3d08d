/*
 * Drives whole attempts at a level, from the ready sequence through death, timeout, pause or win
 * to the dialogs that follow, and checks what reaches the wallet, the player record, the analytics
 * log and the sound player. Tests call the session's methods directly, run the exact number of
 * frames a step takes, then answer the dialog through its prefab. Two waits recur: 180 frames from
 * a loss to its dialog and 120 from the castle to the win dialogs. A dialog also needs its opening
 * effect to end before its buttons are used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/framework/ShowHiddenBlockEvent.hpp"
#include "game/services/GameStatsManager.hpp"
#include "game/services/sdk/SdkEventLog.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/StandInAppAnalytics.hpp"
#include "game/ui/DialogGameOver.hpp"
#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogLevelComplete.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "game/ui/DialogLevelCompleteReward.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "game/ui/DialogRate.hpp"
#include "game/ui/DialogRatePrefab.hpp"
#include "game/ui/DialogRevive.hpp"
#include "game/ui/DialogRevivePrefab.hpp"
#include "game/ui/DialogShop.hpp"
#include "game/ui/DialogShopPrefab.hpp"
#include "session/SessionFixture.hpp"

namespace {

// Counts the show-hidden-block events.
struct HiddenBlockListener : BaseBehaviour {
    int heard = 0;
    // Ties OnShow to the event for this component, so every event sent raises the count by one.
    void DeclareEventHandlers(HandlerDeclarations& declarations) override {
        declarations.On(EventConst::SHOW_HIDDEN_BLOCK, this, &HiddenBlockListener::OnShow);
    }
    void OnShow(ShowHiddenBlockEvent&) { ++heard; }
};

class SessionFlowTest : public SessionFixture {
protected:
    void RequireNetwork() {
        if (!AppUtils::InternetAvaiable()) GTEST_SKIP() << "this machine has no network interface up";
    }
    static MileStone::MileStoneValue Snapshot(int id, engine::Vec2 pos) {
        MileStone::MileStoneValue value;
        value.id = id;
        value.pos = pos;
        // The remaining time is fixed, so that a revival can be recognised by a time limit of 200.
        value.currentGameTime = 200;
        return value;
    }
    // The hero dies (or the time runs out) and the 3 s before the dialog pass.
    void Lose(GameScene& game, bool isTimeout = false) {
        // The two ways to lose differ only in the call; the wait of 180 frames is the same 3 s for
        // both.
        isTimeout ? game.TimeOut() : game.GameOver(false);
        Frames(180);
    }
    // The hero touches the flag and reaches the castle; the win sequence's 2 s pass.
    void Win(GameScene& game) {
        // The flag comes first because it pays points and coins; the dialogs that open 120 frames
        // later show the result.
        game.PlayerInFlag(100);
        game.ShowDialogWin();
        Frames(120);
    }
    // Plays the frames until the watched video has paid.
    void WatchVideo() { Frames(120); }
    // Lets a dialog's opening effect end, so that its buttons answer.
    void Opened() { Frames(25); }
    static bool Banner() { return AdPresenter::Current().BannerShown(); }
    // The level events sent to app analytics, as "event level".
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> events;
        // The log holds one JSON object per line. If the file cannot be opened, the loop does not
        // run and the list stays empty.
        std::ifstream in(data.path() / SdkEventLog::FILE_NAME);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json l = nlohmann::json::parse(line);
            const std::string event = l["event"].get<std::string>();
            if (l["sdk"] == "app-analytics" && (event.starts_with("BoltoLevel") || event == "BoltoWatchVideoRevive")) {
                // Only the first parameter is kept, written as JSON: an event BoltoLevelStart
                // whose first parameter is 4 becomes "BoltoLevelStart 4".
                events.push_back(event + " " + l["params"].begin().value().dump());
            }
        }
        return events;
    }
};

}  // namespace

TEST_F(SessionFlowTest, ADeathOffersARevivalOnlyWithACheckpointAVideoAndTheNetworkWhileRevivesRemain) {
    RequireNetwork();
    GameScene& game = Play(1);
    struct Case {
        bool checkpoint;
        int used;
        bool offline;
        int remain;  // revives offered, 0: the game-over dialog instead
    };
    // With everything else in place the offer is 3 minus the revives used: 2 used leaves 1, and 3
    // used leaves none. The first and last rows take away the checkpoint and the network instead.
    const std::vector<Case> cases = {
        {false, 0, false, 0}, {true, 0, false, 3}, {true, 2, false, 1}, {true, 3, false, 0}, {true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("checkpoint " + std::to_string(c.checkpoint) + ", used " + std::to_string(c.used) +
                     (c.offline ? ", offline" : ""));
        // Nothing is cleared for the row without a checkpoint: it comes first, and each later row
        // ends in a restart that drops the snapshot.
        if (c.checkpoint) game.passMileStoneValue = Snapshot(1, {11.5f, 3});
        game.numUseRevive = c.used;
        engine::Platform::SetForceOffline(c.offline);
        game.GameOver(false);
        // 179 frames are one short of 3 s; the single frame further down completes the 180.
        Frames(179);
        EXPECT_FALSE(Current<AbstractDialogData>()) << "3 s first";
        Frame();
        if (c.remain > 0) {
            auto revive = Current<DialogRevive>();
            ASSERT_TRUE(revive);
            EXPECT_EQ(revive->remainNumRevive, c.remain);
            EXPECT_TRUE(revive->ignoreEffectClose);
            Opened();
            // Declining does not bring up the next dialog at once; the frame after it does.
            DialogRevivePrefab::Instance()->OnCancel();
            Frame();
        }
        auto over = Current<DialogGameOver>();
        ASSERT_TRUE(over) << "declining the revival leads to the game-over dialog";
        EXPECT_FALSE(over->isTimeout);
        Opened();
        DialogGameOverPrefab::Instance()->OnRestart();
        // Checked without running a frame, as the restart changes the state and clears the revive
        // data within the call.
        EXPECT_EQ(game.state, GameState::READY);
        EXPECT_EQ(game.numUseRevive, 0) << "a restart is a new attempt";
        EXPECT_FALSE(game.passMileStoneValue);
        Frames(READY_FRAMES + 1);
        ASSERT_EQ(game.state, GameState::PLAY);
    }
}

TEST_F(SessionFlowTest, ThreeRevivalsAfterVideosThenTheGameOverDialog) {
    RequireNetwork();
    GameScene& game = Play(1);
    for (int revive = 1; revive <= 3; ++revive) {
        SCOPED_TRACE("revive " + std::to_string(revive));
        // Set afresh each round, so that an absent offer can only come from the count of revives.
        game.passMileStoneValue = Snapshot(1, {11.5f, 3});
        Lose(game);
        auto offer = Current<DialogRevive>();
        ASSERT_TRUE(offer);
        // The offers run 3, 2, 1 as revive goes from 1 to 3.
        EXPECT_EQ(offer->remainNumRevive, 4 - revive);
        Opened();
        DialogRevivePrefab::Instance()->OnOk();
        // The wait ends as soon as the revive is counted, because the loading second is measured
        // from there. The limit of 300 frames, 5 s, turns a video that does not pay into a failure
        // instead of an endless loop.
        int frames = 0;
        while (game.numUseRevive < revive && frames++ < 300) Frame();
        ASSERT_EQ(game.numUseRevive, revive) << "the video paid";
        EXPECT_TRUE(game.viewLoading->activeSelf()) << "loading while the level is rebuilt";
        EXPECT_EQ(game.state, GameState::GAME_OVER);
        // 59 frames and the one after the check make 60, the full second of loading.
        Frames(59);
        EXPECT_EQ(game.state, GameState::GAME_OVER) << "a second of loading";
        Frame();
        EXPECT_EQ(game.state, GameState::READY);
        EXPECT_EQ(TextOf(game.textReady), "READY TO REVIVE!");
        Frames(READY_FRAMES + 1);
        ASSERT_EQ(game.state, GameState::PLAY);
        // The snapshot lies at x 11.5, and the hero comes back one unit to its right.
        EXPECT_FLOAT_EQ(Hero().position().x, 12.5f);
        EXPECT_FLOAT_EQ(game.timeMax, 200);
    }
    // The checkpoint and the network are there as before, so only the 3 revives already used can
    // withhold the offer.
    game.passMileStoneValue = Snapshot(1, {11.5f, 3});
    Lose(game);
    EXPECT_FALSE(Current<DialogRevive>());
    EXPECT_TRUE(Current<DialogGameOver>()) << "the fourth death, with a checkpoint passed";
}

TEST_F(SessionFlowTest, ATimeoutKeepsItsKindThroughADeclinedRevival) {
    RequireNetwork();
    GameScene& game = Play(1);
    game.passMileStoneValue = Snapshot(1, {11.5f, 3});
    // The kind of loss has to survive the revive dialog, which stands between the timeout and the
    // game-over dialog.
    Lose(game, true);
    ASSERT_TRUE(Current<DialogRevive>());
    Opened();
    DialogRevivePrefab::Instance()->OnCancel();
    Frame();
    auto over = Current<DialogGameOver>();
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->isTimeout);
}

TEST_F(SessionFlowTest, TheEndOfLevelDialogsComeInTheirOrderAndLeadToTheChosenLevel) {
    struct Case {
        int level;
        bool rated;
        bool next;  // next level, else replay
        bool reward, rate;
        int then;  // level played afterwards
    };
    // The last number is level + 1 for next and the same level for replay. Levels 3 and 9 ask for
    // a rating; level 4 does not although it is unrated too, and level 6 has been rated already.
    const std::vector<Case> cases = {
        {2, false, true, false, false, 3},  {3, false, true, true, true, 4}, {6, true, true, true, false, 7},
        {9, false, false, true, true, 9},   {4, false, false, true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Written for each row before the level is played, so an answer from the row before has no
        // influence.
        engine::Prefs::SetInt("pref_rated", c.rated ? 1 : 0);
        GameScene& game = Play(c.level);
        Win(game);
        EXPECT_EQ(static_cast<bool>(Current<DialogLevelCompleteReward>()), c.reward);
        if (c.reward) {
            Opened();
            DialogLevelCompleteRewardPrefab::Instance()->OnNoThanks();
            Frame();
        }
        ASSERT_TRUE(Current<DialogLevelComplete>());
        Opened();
        c.next ? DialogLevelCompletePrefab::Instance()->OnNextLevel() : DialogLevelCompletePrefab::Instance()->OnRestart();
        Frame();
        EXPECT_EQ(static_cast<bool>(Current<DialogRate>()), c.rate);
        if (c.rate) {
            EXPECT_EQ(game.state, GameState::WIN) << "the choice waits for the rating";
            EXPECT_TRUE(Current<DialogRate>()->ignoreEffectOpen);
            // The rating dialog skips its opening effect, so two frames are enough here where the
            // others need Opened.
            Frames(2);
            Tap(DialogRatePrefab::Instance()->btnCancel);
            Frame();
        }
        EXPECT_EQ(game.state, GameState::READY);
        EXPECT_EQ(game.level, c.then);
        EXPECT_EQ(GameManager::Get().selectedLevel, c.then);
        Frames(READY_FRAMES + 1);
        // The fixture names the built level after its number, which proves that the level was
        // rebuilt and not just renumbered.
        EXPECT_EQ(game.obLevel->name, "Level" + std::to_string(c.then));
        // Each row builds its own session. The old one goes first, and the frame lets the
        // destruction happen, so that two sessions do not run side by side.
        runtime->Destroy(game.gameObject());
        Frame();
    }
}

TEST_F(SessionFlowTest, TheLevelCompleteDialogGetsTheRunsScoreBestStarsAndCoins) {
    // A best score above anything this run can reach, so that the record has to keep the old one.
    GameManager::UpdateScore(2, 5000);
    GameScene& game = Play(2);
    game.UpdateScore(400);
    // 4 of 5 coins earn a star, while 1 of 2 enemies below does not; the second star expected at
    // the end therefore does not come from the enemies.
    for (int i = 0; i < 4; ++i) game.CollectedOneCoin();  // 4 of 5: a star
    game.KillOneEnemy(Named("NearEnemy")->GetComponent<Enemy>()->ignoreStar);  // 1 of 2: none
    Win(game);
    auto record = Current<DialogLevelComplete>();
    ASSERT_TRUE(record);
    // 400 from play and 100 from the flag that Win touches make 500.
    EXPECT_EQ(record->score, 500);
    EXPECT_EQ(record->oldHighScore, 5000);
    EXPECT_EQ(record->highScore, 5000);
    EXPECT_EQ(record->numStar, 2);
    EXPECT_EQ(record->collectedCoin, 4);
    EXPECT_EQ(GameManager::GetNumStar(2), 2);
    // Winning level 2 opens level 3.
    EXPECT_EQ(GameManager::GetLastLevelUnlock(), 3);
}

TEST_F(SessionFlowTest, TheNextLevelAfterTheLastGoesBackToTheLevelSelection) {
    // Already rated, so no rating dialog comes between the level-complete dialog and the way out.
    engine::Prefs::SetInt("pref_rated", 1);
    GameScene& game = Play(80);
    Win(game);
    ASSERT_TRUE(Current<DialogLevelCompleteReward>());
    Opened();
    DialogLevelCompleteRewardPrefab::Instance()->OnNoThanks();
    Frame();
    Opened();
    DialogLevelCompletePrefab::Instance()->OnNextLevel();
    // There is no level after this one to get ready for, so the session keeps its won state until
    // the scene changes.
    EXPECT_EQ(game.state, GameState::WIN);
    Frames(2);
    EXPECT_EQ(runtime->scenes().activeScene(), "SELECTLEVEL");
}

TEST_F(SessionFlowTest, TheAttemptsCoinsReachTheWalletOnlyAtTheFlagAndOnce) {
    GameScene& game = Play(1);
    // These 5 coins belong to the attempt only. After the loss they are gone, so the wallet later
    // shows 3 and not 8.
    game.UpdateCoin(5);
    Lose(game);
    EXPECT_EQ(GameManager::Get().me.coin, 0) << "a game over keeps none";
    Opened();
    DialogGameOverPrefab::Instance()->OnRestart();
    Frames(READY_FRAMES + 1);
    game.UpdateCoin(3);
    game.PlayerInFlag(100);
    EXPECT_EQ(GameManager::Get().me.coin, 3);
    EXPECT_EQ(game.score, 100);
    // The second touch must leave both coins and score alone: 3 would become 6 and 100 would
    // become 200 if it paid again.
    game.PlayerInFlag(100);
    EXPECT_EQ(GameManager::Get().me.coin, 3) << "a second touch pays nothing";
    EXPECT_EQ(game.score, 100);
}

TEST_F(SessionFlowTest, TheCountersReachThePlayerRecordAtTheEndOfEachAttempt) {
    GameScene& game = Play(1);
    game.KillOneEnemy(Named("NearEnemy")->GetComponent<Enemy>()->ignoreStar);
    game.BreakOneBrick();
    game.BreakOneBrick();
    game.CollectedOneCoin();
    Lose(game);
    EXPECT_EQ(GameManager::Get().me.numKilledEnemy, 1);
    EXPECT_EQ(GameManager::Get().me.numBreakedBrick, 2);
    EXPECT_EQ(GameManager::Get().me.numCollectedCoin, 1);
    // The two bricks of this attempt are already in the record, and a repeated end would make them
    // 4.
    game.GameOver(false);
    EXPECT_EQ(GameManager::Get().me.numBreakedBrick, 2) << "an attempt ends once";

    Opened();
    DialogGameOverPrefab::Instance()->OnRestart();
    Frames(READY_FRAMES + 1);
    game.BreakOneBrick();
    game.PlayerInFlag(0);
    game.ShowDialogWin();
    // The counters are added when the dialogs open, at frame 120, so after 119 frames the record
    // still shows the bricks of the first attempt alone.
    Frames(119);
    EXPECT_EQ(GameManager::Get().me.numBreakedBrick, 2) << "counted when the win dialogs open";
    Frame();
    EXPECT_EQ(GameManager::Get().me.numBreakedBrick, 3);
}

TEST_F(SessionFlowTest, TheBackKeyPausesOnlyInPlayWithNoDialogShowing) {
    GameScene& game = Load(1);
    Frame();
    // About 1 s into the 2.5 s ready sequence, a moment when there is nothing to pause yet.
    Frames(60);
    PressBack();
    EXPECT_EQ(game.state, GameState::READY);
    Frames(READY_FRAMES);
    ASSERT_EQ(game.state, GameState::PLAY);

    std::make_shared<DialogShop>()->Show();  // a dialog over the level, as the pause dialog's shop
    PressBack();
    EXPECT_EQ(game.state, GameState::PLAY);
    EXPECT_FALSE(Current<DialogGamePause>());
    Opened();
    // The back key pressed above may have closed the shop, so the close button is tapped only if
    // the shop is still open.
    if (IsOpen<DialogShopPrefab>()) Tap(DialogShopPrefab::Instance()->btnClose);
    Frames(2);

    PressBack();
    EXPECT_EQ(game.state, GameState::PAUSE);
    ASSERT_TRUE(Current<DialogGamePause>());
    Opened();
    PressBack();
    EXPECT_EQ(game.state, GameState::PLAY) << "the back key answers the pause dialog with resume";
    // The same key press must not be read a second time by the session that has just gone back to
    // play, so a few frames are run to see whether it is.
    Frames(5);
    EXPECT_FALSE(Current<DialogGamePause>()) << "and does not pause again";
    EXPECT_EQ(game.state, GameState::PLAY);
}

TEST_F(SessionFlowTest, ThePauseButtonOpensThePauseDialogWhoseChoicesResumeOrRestart) {
    GameManager::SetLastLevelUnlock(5);  // banners come from the third level on
    GameScene& game = Play(1);
    // The unlocked level already allows banners, so it is play itself that keeps this one away.
    EXPECT_FALSE(Banner()) << "no banner over the level";
    Tap(game.btnPause);
    EXPECT_EQ(game.state, GameState::PAUSE);
    ASSERT_TRUE(Current<DialogGamePause>());
    // The countdown stands still while paused and runs again after the resume, which is checked
    // further down.
    EXPECT_FALSE(game.textTime->running);
    Frames(10);  // the banner loads
    EXPECT_TRUE(Banner());
    ASSERT_FALSE(PlayedFrames("PAUSE").empty()) << "the pause sound";
    Opened();
    DialogGamePausePrefab::Instance()->OnResume();
    EXPECT_EQ(game.state, GameState::PLAY);
    EXPECT_TRUE(game.textTime->running);
    EXPECT_FALSE(Banner());

    // Lets the closed dialog go before the pause button is tapped again.
    Frames(2);
    Tap(game.btnPause);
    Opened();
    DialogGamePausePrefab::Instance()->OnRestart();
    EXPECT_EQ(game.state, GameState::READY);
}

TEST_F(SessionFlowTest, TheShopButtonPausesWhileTheShopIsOpen) {
    GameScene& game = Play(1);
    Tap(game.btnShop);
    EXPECT_EQ(game.state, GameState::PAUSE);
    ASSERT_TRUE(Current<DialogShop>());
    Opened();
    Tap(DialogShopPrefab::Instance()->btnClose);
    EXPECT_EQ(game.state, GameState::PLAY);
    EXPECT_TRUE(game.textTime->running);
}

TEST_F(SessionFlowTest, LosingTheWindowInPlayPausesUnlessSwitchedOff) {
    struct Case {
        bool setting;
        bool playing;
        bool pauses;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE("setting " + std::to_string(c.setting) + ", playing " + std::to_string(c.playing));
        GameScene& game = Load(1);
        // Set before the first frame, so the controller starts with the setting already in place.
        game.pauseOnFocusLoss = c.setting;
        Frame();
        // 30 frames are still within the ready sequence, which stands for a session not being
        // played.
        Frames(c.playing ? READY_FRAMES : 30);
        const GameState before = game.state;
        // The window is lost and comes back at once; the pause must stay after the return until
        // the player resumes.
        runtime->BroadcastApplicationPause(true);
        runtime->BroadcastApplicationPause(false);
        Frame();
        EXPECT_EQ(game.state, c.pauses ? GameState::PAUSE : before);
        EXPECT_EQ(static_cast<bool>(Current<DialogGamePause>()), c.pauses);
        if (c.pauses) {
            Opened();
            DialogGamePausePrefab::Instance()->OnResume();
        }
        runtime->Destroy(game.gameObject());
        Frame();
    }
}

TEST_F(SessionFlowTest, AShowHiddenBlockStockIsSpentOncePerAttempt) {
    // The listener exists before the level does, so an event sent while the level starts would be
    // counted.
    auto* listener = Build(R"({"name": "Listener"})")->AddComponent<HiddenBlockListener>();
    GameManager::Get().me.buyShowHiddenBlock = 1;
    GameScene& game = Play(1);
    EXPECT_TRUE(game.useBuyHiddenBlock);
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 0) << "spent at the start";
    EXPECT_EQ(listener->heard, 0) << "the bricks read the flag as they start";

    // The stock is filled up again so that a second spending would be visible; all three calls are
    // ways in which a resume looks at it.
    GameManager::Get().me.buyShowHiddenBlock = 1;
    game.PauseGame();
    game.ResumeGame();
    game.CheckPlayerStateWhenResumeGame();
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 1) << "not twice in one attempt";

    game.passMileStoneValue = Snapshot(1, {11.5f, 3});
    game.GameOver(false);
    // True continues the attempt from the snapshot, so the flag stays set and the stock stays at
    // 1. The call with false further down starts a new attempt and takes it to 0.
    game.RestartGame(true);
    Frames(READY_FRAMES + 1);
    EXPECT_TRUE(game.useBuyHiddenBlock) << "a revival continues the attempt";
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 1);

    game.GameOver(false);
    game.RestartGame(false);
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 0) << "a new attempt spends the next";
    EXPECT_EQ(listener->heard, 0);
}

TEST_F(SessionFlowTest, AShowHiddenBlockBoughtDuringPlayIsSpentAtTheResumeAndShowsTheBricks) {
    auto* listener = Build(R"({"name": "Listener"})")->AddComponent<HiddenBlockListener>();
    GameScene& game = Play(1);
    Frame();
    EXPECT_FALSE(game.useBuyHiddenBlock);
    Tap(game.btnShop);
    // Put in stock while the shop is open, so closing the shop is the resume that finds it.
    GameManager::Get().me.buyShowHiddenBlock = 1;  // bought in the shop
    Opened();
    Tap(DialogShopPrefab::Instance()->btnClose);
    EXPECT_TRUE(game.useBuyHiddenBlock);
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 0);
    // The bricks have started already and cannot read the flag any more, so an event has to tell
    // them.
    EXPECT_EQ(listener->heard, 1);
    Tap(game.btnShop);
    // A second purchase in the same attempt stays in stock: the flag is already set, so nothing is
    // spent and no further event is sent.
    GameManager::Get().me.buyShowHiddenBlock = 1;
    Opened();
    Tap(DialogShopPrefab::Instance()->btnClose);
    EXPECT_EQ(GameManager::Get().me.buyShowHiddenBlock, 1);
    EXPECT_EQ(listener->heard, 1);
}

TEST_F(SessionFlowTest, CarriedPowersAndBoughtBoostersStartTheHeroBigOrShootingWithoutGrowing) {
    struct Case {
        bool carriedBig, carriedBullet;
        int power, bullet;  // stock before the level
        bool big, shoots;
        int powerLeft, bulletLeft;
    };
    // A booster is spent only for what the hero still lacks. A carried bullet makes him big and
    // shooting, so 1/1 stays 1/1. Carried big lacks only the shot, so 1/1 becomes 1/0. With
    // nothing carried a bought bullet gives the size too, so 2/2 becomes 2/1 and the power is
    // kept.
    const std::vector<Case> cases = {
        {false, false, 0, 0, false, false, 0, 0}, {true, false, 0, 0, true, false, 0, 0},
        {false, true, 1, 1, true, true, 1, 1},    {true, false, 1, 1, true, true, 1, 0},
        {false, false, 1, 0, true, false, 0, 0},  {false, false, 0, 1, true, true, 0, 0},
        {false, false, 2, 2, true, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("carried big " + std::to_string(c.carriedBig) + " bullet " + std::to_string(c.carriedBullet) +
                     ", stock " + std::to_string(c.power) + "/" + std::to_string(c.bullet));
        // All four values are global and outlive the session, so each row writes every one of them
        // before loading.
        GameManager::Get().isBig = c.carriedBig;
        GameManager::Get().isBullet = c.carriedBullet;
        GameManager::Get().me.buyPower = c.power;
        GameManager::Get().me.buyBullet = c.bullet;
        GameScene& game = Load(1);
        Frame();
        Frames(30);  // the level is shown
        ASSERT_TRUE(game.player);
        EXPECT_EQ(game.player->isBig, c.big);
        EXPECT_EQ(game.player->isBullet, c.shoots);
        // The scale must already be 1.5 times the normal one here, without a growing effect on the
        // way.
        EXPECT_FLOAT_EQ(game.player->currentScale.y, game.player->normalScale.y * (c.big ? 1.5f : 1)) << "at once";
        Frames(READY_FRAMES);
        // The powers are looked at again when the sequence ends, and the stocks checked below must
        // not shrink a second time: 2/2 still ends at 2/1.
        EXPECT_EQ(game.player->isBullet, c.shoots) << "the second look at the end of the banner";
        EXPECT_EQ(GameManager::Get().me.buyPower, c.powerLeft);
        EXPECT_EQ(GameManager::Get().me.buyBullet, c.bulletLeft);
        runtime->Destroy(game.gameObject());
        Frame();
    }
}

TEST_F(SessionFlowTest, AResumeGivesBackACarriedPowerLostMeanwhile) {
    // Only the bullet is carried, yet the hero has to come out big as well.
    GameManager::Get().isBullet = true;
    GameScene& game = Play(1);
    ASSERT_TRUE(game.player->isBullet);
    // The powers are taken from the hero himself and not from the game's record, which is where
    // the resume gets them back from.
    game.player->isBig = false;  // hit by an enemy
    game.player->isBullet = false;
    game.OnPauseClick();
    Opened();
    DialogGamePausePrefab::Instance()->OnResume();
    EXPECT_TRUE(game.player->isBig);
    EXPECT_TRUE(game.player->isBullet);
}

TEST_F(SessionFlowTest, AnAttemptReportsItsStartItsFailsItsRevivalAndItsCompletion) {
    RequireNetwork();
    AnalyticsSdks::UseAppAnalytics(std::make_unique<StandInAppAnalytics>());
    GameStatsManager::InitGameAnalytics();
    AnalyticsManager::InitAnalytics();
    Frames(40);  // the stand-in says it is ready
    // Banners need the third level or later to be unlocked, and this test expects one over the
    // dialogs.
    GameManager::SetLastLevelUnlock(4);
    GameScene& game = Play(4);
    game.passMileStoneValue = Snapshot(1, {11.5f, 3});
    Lose(game);
    Frames(10);  // the banner loads
    EXPECT_TRUE(Banner()) << "a banner under the dialogs";
    Opened();
    DialogRevivePrefab::Instance()->OnOk();
    // Two seconds cover both the video and the second of loading after it, so the session is back
    // in its ready state.
    WatchVideo();
    EXPECT_EQ(game.state, GameState::READY);
    EXPECT_FALSE(Banner());
    Frames(READY_FRAMES + 1);
    Win(game);
    // The order counts as well as the content: one start, the failure, the paid video, and then
    // the completion without a second start.
    const std::vector<std::string> expected = {"BoltoLevelStart 4", "BoltoLevelFail 4", "BoltoWatchVideoRevive 4",
                                               "BoltoLevelComplete 4"};
    EXPECT_EQ(LevelEvents(), expected) << "a revival is no new start";
}

TEST_F(SessionFlowTest, TheEndsOfAnAttemptPlayTheirSounds) {
    GameScene& game = Play(1);
    // Shows that the sound has not been played before the loss, so the single one found afterwards
    // belongs to it.
    ASSERT_TRUE(PlayedFrames("GAMEOVER").empty());
    Lose(game);
    EXPECT_EQ(PlayedFrames("GAMEOVER").size(), 1u);
    Opened();
    DialogGameOverPrefab::Instance()->OnRestart();
    Frames(READY_FRAMES + 1);
    game.PlayerInFlag(0);
    game.ShowDialogWin();
    // One frame short of the 2 s, so the win sound must come together with the dialogs and not at
    // the castle.
    Frames(119);
    EXPECT_TRUE(PlayedFrames("GAMEWIN").empty());
    Frame();
    EXPECT_EQ(PlayedFrames("GAMEWIN").size(), 1u);
}
