/*
 * Holds the level's state and the counters that play adds to, and publishes itself through
 * GameManager::game when it wakes. State changes are plain assignments that do not look at the
 * state before.
 */
#include "game/session/GameScene.hpp"

#include <algorithm>

#include "game/enemy/Boss.hpp"
#include "game/session/GameManager.hpp"

void GameScene::Awake() {
    BaseScene::Awake();
    GameManager::game = this;
    state = GameState::READY;
}

// Placeholder bodies so the game links while the session is being written.
void GameScene::Start() { BaseScene::Start(); }
void GameScene::Update() {}
void GameScene::PauseGame() { state = GameState::PAUSE; }
void GameScene::ResumeGame() { state = GameState::PLAY; }
void GameScene::RestartGame(bool) { state = GameState::READY; }
void GameScene::TimeOut() { GameOver(true); }
void GameScene::GameOver(bool) { state = GameState::GAME_OVER; }
void GameScene::PlayerInFlag(int flagScore) {
    state = GameState::WIN;
    UpdateScore(flagScore);
}
void GameScene::ShowDialogWin() {}
void GameScene::CheckPlayerStateWhenResumeGame() {}
// Progress never goes back: after milestone 3, touching 2 is ignored, while touching 3 again takes
// its value anew.
void GameScene::PlayerPassMileStone(const MileStone& mileStone) {
    if (!passMileStoneValue || mileStone.id >= passMileStoneValue->id) passMileStoneValue = mileStone.GetMileStoneValue();
}
void GameScene::MoveCamera() {}
void GameScene::OnPauseClick() {}
bool GameScene::CheckCanRevive() { return false; }

void GameScene::UpdateScore(int dScore) { score += dScore; }
void GameScene::UpdateCoin(int dCoin) { coin += dCoin; }
void GameScene::CollectedOneCoin() { ++numCollectedCoin; }
void GameScene::KillOneEnemy(const Enemy& enemy) {
    // An enemy marked ignoreStar counts as killed but not towards the star ratio.
    if (!enemy.ignoreStar) ++numKilledStarEnemy;
    ++numKilledEnemy;
}
void GameScene::BreakOneBrick() { ++numBreakedBrick; }
void GameScene::UpdateBossBlood(int, int) {}
void GameScene::KillBoss(int bossId) {
    auto it = std::find_if(listBoss.begin(), listBoss.end(), [bossId](const engine::Weak<Boss>& boss) {
        // The weak reference is tested first, since a boss may already be gone while its entry
        // remains.
        return boss && boss->bossId == bossId;
    });
    if (it != listBoss.end()) listBoss.erase(it);
}
// One star is given for finishing. Exactly 0.66 is not enough: 33 of 50 coins earns nothing, 34
// does. A level without coins gives no coin star, one without enemies gives the enemy star.
int GameScene::NumStar(int numCoin, int numCollectedCoin, int numEnemy, int numKilledStarEnemy) {
    int stars = 1;
    if (numCoin >= 1 && static_cast<double>(numCollectedCoin) / numCoin > 0.66) ++stars;
    if (numEnemy == 0 || static_cast<double>(numKilledStarEnemy) / numEnemy > 0.66) ++stars;
    return stars;
}
