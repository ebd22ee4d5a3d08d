#pragma once
#include <optional>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/level/LevelSession.hpp"
#include "game/ui/BaseScene.hpp"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace engine
class BaseButton;
class Boss;
class ImageAnimCanvas;
class Player;
class TextLoading;
class TimeCountDown;

// The controller of the level scene: builds the chosen level under itself, runs the get-ready
// sequence, is the LevelSession its level's objects reach through their parents, counts the level
// time down, pauses and resumes, keeps the score and counters, and moves into game over or win.
// Its dialogs and head-up display are its own.
class GameScene : public BaseScene, public LevelSession {
public:
    static constexpr float TIME_MAX_DEF = 250;

    // Authored on the scene.
    int debugLevel = 1;
    float gravity = -30;
    float gravitySea = -6;
    float minVelocityY = -15;
    int maxUseReviveEachGame = 3;
    // Losing the window's focus in play opens the pause dialog.
    bool pauseOnFocusLoss = true;
    engine::Weak<engine::Camera> mainCamera;
    engine::Weak<engine::GameObject> viewLoading;
    engine::Weak<ImageAnimCanvas> playerLoading;
    engine::Weak<TextLoading> textLoading;
    engine::Weak<engine::GameObject> viewReady;
    engine::Weak<engine::Text> textReady;
    engine::Weak<engine::GameObject> viewBossBlood;
    engine::Weak<engine::Image> bossBloodProgress;
    engine::Weak<BaseButton> btnPause, btnShop;
    engine::Weak<engine::GameObject> viewScore, viewCoin;
    engine::Weak<engine::Text> textLevel, textScore, textCoin;
    engine::Weak<TimeCountDown> textTime;

    // The session.
    GameState state = GameState::PLAY;
    bool useBuyHiddenBlock = false;
    int score = 0;
    int coin = 0;
    int level = 1;
    engine::Weak<engine::GameObject> obLevel;
    engine::Weak<Player> player;
    std::vector<engine::Weak<Boss>> listBoss;
    engine::Weak<engine::GameObject> viewBoss;
    bool stayInViewBoss = false;
    engine::Weak<engine::GameObject> castle;
    std::optional<MileStoneValue> passMileStoneValue;
    float timeMax = TIME_MAX_DEF;
    int numUseRevive = 0;
    int numEnemy = 0;
    int numCoin = 0;
    int numKilledEnemy = 0;
    int numKilledStarEnemy = 0;
    int numCollectedCoin = 0;
    int numBreakedBrick = 0;
    // Bullets the hero fired since the level got ready (replays report it).
    int numFiredBullet = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Losing the window in play pauses the level (unless pauseOnFocusLoss or the player's setting is off).
    void OnApplicationPause(bool isPaused) override;

    // The level session its objects see.
    const engine::LifeToken& Life() const override { return BaseScene::Life(); }
    GameState State() const override { return state; }
    float Gravity() const override { return gravity; }
    float GravitySea() const override { return gravitySea; }
    float MinVelocityY() const override { return minVelocityY; }
    LevelTally Tally() const override;
    bool UseBuyHiddenBlock() const override { return useBuyHiddenBlock; }
    LevelHero* Hero() const override;
    engine::GameObject* Castle() const override { return castle.Get(); }
    void FireOneBullet() override { ++numFiredBullet; }
    void PlaySound(ESound sound) override;
    void PlayMusic(ESound music) override;
    bool IsPlayingMusic(ESound music) const override;

    // Lifecycle.
    void PauseGame();
    void ResumeGame();
    void RestartGame(bool isReviveGame);
    void TimeOut();
    void GameOver(bool isTimeout) override;
    void PlayerInFlag(int flagScore) override;
    void ShowDialogWin() override;
    void CheckPlayerStateWhenResumeGame();
    // Keeps the snapshot of the furthest checkpoint passed in this attempt.
    void PlayerPassMileStone(const MileStoneValue& value) override;

    // Scoring and the head-up display.
    void UpdateScore(int dScore) override;
    void UpdateCoin(int dCoin) override;
    void CollectedOneCoin() override;
    void KillOneEnemy(bool ignoreStar) override;
    void BreakOneBrick() override;
    void UpdateBossBlood(int totalBlood, int currentBlood) override;
    void KillBoss(int bossId) override;
    // One to three stars from the attempt's counters.
    static int NumStar(int numCoin, int numCollectedCoin, int numEnemy, int numKilledStarEnemy);

    // The camera.
    void MoveCamera();
    // The camera holds on the boss arena and a boss lives: the hero stays inside the view.
    bool HoldsHeroInView() const override { return stayInViewBoss && HasLiveBoss(); }

    // Dialogs, boosters and service hooks.
    void OnPauseClick();
    // The shop button: pauses the level while the shop is open.
    void OnShopClick();
    bool CheckCanRevive();

private:
    engine::Routine ReadySequence(bool isReviveGame);
    engine::Routine GameOverSequence(bool isTimeout);
    engine::Routine WinSequence();
    engine::Routine ReviveAfterVideo();

    // Ready sequence, step by step.
    void ShowBuiltLevel();
    void ResumeAtMileStone();
    void FindLevelObjects();
    void CountLevelTotals();

    // The pause dialog, when the window has gone away during play (pauseOnFocusLoss).
    void PauseForFocusLoss();
    void OpenDialogGameOver(bool isTimeout);
    void OpenDialogLevelComplete(int oldHighScore, int highscore, int numStar);
    void OnLevelCompleteResult(int result);
    void ApplyLevelCompleteChoice(int result);

    void ShowScore();
    void ShowCoin();
    static void Pulse(engine::GameObject* panel);
    void ShowBossBar(bool show);
    void ShowLoading(bool show);
    bool HasLiveBoss() const;

    engine::RoutineId readyRoutine_ = 0;
};
