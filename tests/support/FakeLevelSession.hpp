#pragma once
// A level session of a test's own: the state, gravity and counters a level object reads and
// writes, and a record of what it told the session, without the GAME scene's dialogs, head-up
// display or level building. Objects reach it as they reach the real one: put them under the
// object that carries it.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Weak.hpp"
#include "game/level/LevelSession.hpp"
#include "game/player/Player.hpp"

class FakeLevelSession : public engine::Behaviour, public LevelSession {
public:
    FakeLevelSession() { SkipFrameSteps(); }

    GameState state = GameState::PLAY;
    float gravity = -30;
    float gravitySea = -6;
    float minVelocityY = -15;
    bool useBuyHiddenBlock = false;
    float timeLeft = 250;
    int score = 0;
    int coin = 0;
    int numKilledEnemy = 0;
    int numKilledStarEnemy = 0;
    int numCollectedCoin = 0;
    int numBreakedBrick = 0;
    int numFiredBullet = 0;
    bool holdsHeroInView = false;
    engine::Weak<Player> player;
    engine::Weak<engine::GameObject> castle;

    // What the level told it.
    std::vector<ESound> sounds;
    std::vector<int> killedBosses;
    std::optional<int> flagScore;
    std::optional<bool> gameOver;  // isTimeout of the first ending
    bool dialogWin = false;
    std::optional<MileStoneValue> passMileStoneValue;
    int bossBlood = -1;

    const engine::LifeToken& Life() const override { return engine::Behaviour::Life(); }
    GameState State() const override { return state; }
    float Gravity() const override { return gravity; }
    float GravitySea() const override { return gravitySea; }
    float MinVelocityY() const override { return minVelocityY; }
    void UpdateScore(int dScore) override { score += dScore; }
    void UpdateCoin(int dCoin) override { coin += dCoin; }
    void CollectedOneCoin() override { ++numCollectedCoin; }
    void KillOneEnemy(bool ignoreStar) override {
        if (!ignoreStar) ++numKilledStarEnemy;
        ++numKilledEnemy;
    }
    void BreakOneBrick() override { ++numBreakedBrick; }
    void FireOneBullet() override { ++numFiredBullet; }
    LevelTally Tally() const override {
        return {timeLeft, score, coin, numKilledEnemy, numKilledStarEnemy, numCollectedCoin, numBreakedBrick};
    }
    bool UseBuyHiddenBlock() const override { return useBuyHiddenBlock; }
    LevelHero* Hero() const override { return player.Get(); }
    engine::GameObject* Castle() const override { return castle.Get(); }
    void UpdateBossBlood(int, int currentBlood) override { bossBlood = currentBlood; }
    void KillBoss(int bossId) override { killedBosses.push_back(bossId); }
    bool HoldsHeroInView() const override { return holdsHeroInView; }
    void PlayerInFlag(int bonus) override {
        if (state == GameState::WIN || state == GameState::GAME_OVER) return;
        state = GameState::WIN;
        flagScore = bonus;
    }
    void ShowDialogWin() override { dialogWin = true; }
    void GameOver(bool isTimeout) override {
        if (state == GameState::GAME_OVER || state == GameState::WIN) return;
        state = GameState::GAME_OVER;
        gameOver = isTimeout;
    }
    void PlayerPassMileStone(const MileStoneValue& value) override { passMileStoneValue = value; }
    void PlaySound(ESound sound) override { sounds.push_back(sound); }
    void PlayMusic(ESound music) override { music_ = music; }
    bool IsPlayingMusic(ESound music) const override { return music_ == music; }

    // A new object inside this session's level.
    engine::GameObject* Add(const std::string& name) {
        return gameObject()->runtime().CreateObject(name, gameObject());
    }

private:
    ESound music_ = ESound::NON;
};
