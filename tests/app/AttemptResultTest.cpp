/*
 * Builds a level session and its timer by hand, puts them into each state an attempt can end in,
 * and compares the result lines that come out. The fixture sets level, score and coins once, and
 * the tests then change only the state, the timer and the star counters. The first test's steps
 * build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "app/AttemptResult.hpp"
#include "engine/ui/Text.hpp"
#include "game/session/GameScene.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "support/GameFixture.hpp"

namespace {
class AttemptResultTest : public GameFixture {
protected:
    AttemptResultTest() {
        engine::GameObject* clock = engine::GameObject::Create("TextTime");
        clock->AddComponent<engine::Text>();
        timer = clock->AddComponent<TimeCountDown>();
        session = engine::GameObject::Create("GameScene")->AddComponent<GameScene>();
        session->textTime = timer;
        session->level = 4;
        session->score = 1250;
        session->coin = 7;
    }
    GameScene* session = nullptr;
    TimeCountDown* timer = nullptr;
};

TEST_F(AttemptResultTest, TellsAWinAGameOverAndATimerRunOutApart) {
    EXPECT_FALSE(AttemptResult::Ended(*session, 10)) << "still getting ready";

    // A death stops the timer with time left on it; the timer's own end leaves it below zero.
    timer->RunDown(100, nullptr, false);
    session->state = GameState::PLAY;
    Frames(30);
    EXPECT_FALSE(AttemptResult::Ended(*session, 30));
    timer->running = false;
    session->state = GameState::GAME_OVER;
    auto died = AttemptResult::Ended(*session, 31);
    ASSERT_TRUE(died);
    EXPECT_EQ(died->Line(), "level 4: GAME_OVER score 1250 coins 7 stars 0 frames 31");

    timer->RunDown(0.5f, [] {}, false);
    Frames(31);
    // The state is still GAME_OVER from the step before, so TIMEOUT here can only come from the
    // timer that ran out.
    auto late = AttemptResult::Ended(*session, 62);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->end, AttemptResult::End::TIMEOUT);

    // Stars as the level-complete dialog counts them: 7 of 10 coins, 1 of 3 enemies.
    session->state = GameState::WIN;
    session->numCoin = 10;
    session->numCollectedCoin = 7;
    session->numEnemy = 3;
    session->numKilledStarEnemy = 1;
    // The timer is still run out at this point, so this also shows that WIN outranks an expired
    // timer.
    auto won = AttemptResult::Ended(*session, 900);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->Line(), "level 4: WIN score 1250 coins 7 stars 2 frames 900");
}

TEST_F(AttemptResultTest, AnUnfinishedAttemptIsATimeoutWithWhatItHad) {
    EXPECT_EQ(AttemptResult::Unfinished(session, 4, 500).Line(), "level 4: TIMEOUT score 1250 coins 7 stars 0 frames 500");
    // Without a session the level can only come from the argument, hence 9, and every count falls
    // back to 0.
    EXPECT_EQ(AttemptResult::Unfinished(nullptr, 9, 12).Line(), "level 9: TIMEOUT score 0 coins 0 stars 0 frames 12")
        << "no level scene at all";
}
}  // namespace
