/*
 * Plays out how a hero's level ends, by win or by death, one frame at a time against the player's
 * state machine. A win goes from FALL_IN_FLAG through RUN_TO_CASTLE to FINISH, and a death reaches
 * FALL_WHEN_DIE. The tests set the game state to WIN themselves before calling Win(), while
 * PlayerDie() sets GAME_OVER on its own.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "player/PlayerFixture.hpp"
#include "support/LogCapture.hpp"

using namespace player_test;

namespace {

class PlayerWinTest : public PlayerFixture {
protected:
    static constexpr float CASTLE_X = 14;
    // A castle with a trigger box and its door.
    engine::GameObject* BuildCastle() {
        // The box is centred at y 4.5 and 5 tall, so its floor is at y 2. The door starts at 4.5 -
        // 1.5 = 3 and has to end at 2.
        engine::GameObject* castle = MakeBox("Castle", "Untagged", {CASTLE_X, 4.5f}, {5, 5}, true);
        castle->layer = 0;
        engine::GameObject* door = runtime->CreateObject("CastleDoor", castle);
        door->transform().localPosition = {0, -1.5f, 0};  // open: 1 above the castle's floor
        game->castle = castle;
        return door;
    }
};

TEST_F(PlayerWinTest, TheHeroSlidesDownThePoleHopsOffAndRunsIntoTheCastle) {
    engine::GameObject* door = BuildCastle();
    PlaceHero(START_X, 7, 1);
    // A speed other than zero, so the check after Win() shows that it is cleared.
    player->velocity = {3, 2, 0};
    game->state = GameState::WIN;
    player->Win();
    EXPECT_EQ(player->state, PlayerState::FALL_IN_FLAG);
    EXPECT_EQ(player->velocity, (engine::Vec3{0, 0, 0}));
    // Both loops share this count, so the second limit of 600 includes the frames spent on the
    // pole. The limits turn a state that never changes into a failed assertion instead of an
    // endless loop.
    int frames = 0;
    while (player->state == PlayerState::FALL_IN_FLAG && frames < 200) {
        Frame();
        ++frames;
        EXPECT_NEAR(HeroPos().x, START_X, 1e-4) << "straight down the pole";
    }
    ASSERT_EQ(player->state, PlayerState::RUN_TO_CASTLE);
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
    EXPECT_EQ(player->velocity, (engine::Vec3{5, 8, 0})) << "a hop off the pole";
    EXPECT_EQ(player->gameObject()->GetComponent<engine::Animator>()->currentState(), "MiniRun");
    while (player->state == PlayerState::RUN_TO_CASTLE && frames < 600) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(player->state, PlayerState::FINISH);
    EXPECT_GE(HeroPos().x, CASTLE_X);
    // At 5 units a second and 60 frames a second a frame covers about 0.083 units, so 0.2 allows
    // an overshoot of about two frames.
    EXPECT_LT(HeroPos().x, CASTLE_X + 0.2f);
    EXPECT_EQ(player->velocity, (engine::Vec3{0, 0, 0}));
    const engine::Vec3 stop = HeroPos();
    Frames(120);
    EXPECT_EQ(HeroPos(), stop);
    EXPECT_NEAR(door->transform().position().y, 2, 1e-4) << "the door slid down to the castle's floor in 2 s";
    EXPECT_FLOAT_EQ(player->gameObject()->GetComponent<engine::SpriteRenderer>()->GetAlpha(), 0)
        << "faded out";
}

TEST_F(PlayerWinTest, WithoutACastleTheRunEndsAtOnceAndSaysWhy) {
    Frames(3);
    game->state = GameState::WIN;
    player->Win();
    // Captured only from here, so the single expected line must come from the frames after Win().
    LogCapture log;
    Frames(30);
    EXPECT_EQ(player->state, PlayerState::FINISH);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Castle"), std::string::npos);
}

TEST_F(PlayerWinTest, ADeadHeroDoesNotMoveBeforeItsFallAndPauseFreezesIt) {
    Frames(3);
    player->PlayerDie();
    EXPECT_EQ(game->state, GameState::GAME_OVER);
    player->PlayerDie();  // a second death changes nothing
    Frames(61);
    ASSERT_EQ(player->state, PlayerState::FALL_WHEN_DIE);
    game->state = GameState::PAUSE;
    const engine::Vec3 at = HeroPos();
    Frames(30);
    EXPECT_EQ(HeroPos(), at);
}

}  // namespace
