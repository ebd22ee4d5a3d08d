#include <gtest/gtest.h>

#include "app/LevelRun.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/GameScene.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "support/GameFixture.hpp"

namespace {
// A level session with a timer of its own, as the level scene links them.
class LevelRunResultTest : public GameFixture {
protected:
    LevelRunResultTest() {
        GameManager::Get().selectedLevel = 1;
        engine::GameObject* clock = engine::GameObject::Create("TextTime");
        clock->AddComponent<engine::Text>();
        timer = clock->AddComponent<TimeCountDown>();
        session = engine::GameObject::Create("GameScene")->AddComponent<GameScene>();
        Frames(1);  // the session starts its attempt; what it shows is set below
        session->textTime = timer;
        session->level = 4;
        session->score = 1250;
        session->coin = 7;
    }
    std::string Line(long long frames) { return LevelRun::ResultLine(session->level, LevelRun::SessionResult(frames)); }

    GameScene* session = nullptr;
    TimeCountDown* timer = nullptr;
};

TEST_F(LevelRunResultTest, TellsAWinAGameOverAndATimerRunOutApart) {
    EXPECT_EQ(LevelRun::SessionEnd(), LevelRun::End::NONE) << "still getting ready";

    // A death stops the timer with time left on it; the timer's own end leaves it at or below zero.
    timer->RunDown(100, nullptr, false);
    Frames(30);
    timer->running = false;
    session->state = GameState::GAME_OVER;
    session->numEnemy = 0;  // counters that would give stars to a win
    EXPECT_EQ(Line(31), "level 4: GAME_OVER score 1250 coins 7 stars 0 frames 31 kills 0 bullets 0")
        << "a lost attempt earns no star";

    timer->RunDown(0.5f, [] {}, false);
    Frames(31);
    EXPECT_EQ(LevelRun::SessionEnd(), LevelRun::End::TIMEOUT);

    // Stars as the level-complete dialog counts them: 7 of 10 coins, 1 of 3 enemies.
    session->state = GameState::WIN;
    session->numCoin = 10;
    session->numCollectedCoin = 7;
    session->numEnemy = 3;
    session->numKilledStarEnemy = 1;
    // Kills count every enemy, also those that give no star; the bullets are those fired.
    session->numKilledEnemy = 2;
    session->numFiredBullet = 5;
    EXPECT_EQ(Line(900), "level 4: WIN score 1250 coins 7 stars 2 frames 900 kills 2 bullets 5");
}
}  // namespace
