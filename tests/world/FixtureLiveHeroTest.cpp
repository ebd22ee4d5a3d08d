/*
 * Runs whole physics frames with a hero that moves by itself and checks where a pipe, a falling
 * platform, a seesaw and a trampoline leave it. Each test sets up the object, lets LiveHero's hero
 * drop onto it from a little above, then steps until the contact has had its effect. LiveHero
 * leaves the component enabled, unlike MakeHero, so resting heights come from real landings and
 * are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "game/world/Ladder.hpp"
#include "game/world/LadderOb.hpp"
#include "game/world/Pipe.hpp"
#include "world/FixtureTestWorld.hpp"

using engine::Vec3;

namespace {

// The fixtures with the game's own hero, which walks, falls and lands by itself.
class FixtureLiveHeroTest : public FixtureTestWorld {
protected:
    Player* LiveHero(Vec3 at) {
        Player* hero = Place("Player", at)->GetComponent<Player>();
        game->player = hero;
        return hero;
    }
    void Ground(float x, float top, float width) {
        engine::GameObject* o = runtime->CreateObject("Ground");
        o->layer = 9;
        // A position is the box's centre and the box is 1 thick, so a top of -0.5 needs a centre
        // at y -1.
        o->transform().localPosition = {x, top - 0.5f, 0};
        o->AddComponent<engine::BoxCollider2D>()->size = {width, 1};
    }
};

TEST_F(FixtureLiveHeroTest, TheHeroRidesAPipeAndStandsOnTheExitPipe) {
    Pipe* entry = Place("Pipe", {0, 0, 0})->GetComponent<Pipe>();
    Pipe* exit = Place("Pipe", {10, 0, 0})->GetComponent<Pipe>();
    entry->inType = Pipe::InType::DOWN;
    entry->pipeOut = exit;
    exit->outType = Pipe::OutType::UP;
    Player* hero = LiveHero({0, 2, 0});
    Steps(30);  // lands on the entry pipe
    ASSERT_NEAR(hero->transform().position().y, 1.5f, 0.01f);

    // Step() would call BeginFrame after the press, so the frame is spelled out: the press has to
    // fall between BeginFrame and runtime->Step to count as new.
    engine::Input::BeginFrame();
    engine::Input::PressKey(engine::Key::Down);
    runtime->Step();
    engine::Input::ReleaseKey(engine::Key::Down);
    // The trip to an UP exit takes 3 s, or 180 frames; the other 30 let the freed hero drop from y
    // 2 to 1.5.
    Steps(FramesIn(3) + 30);
    EXPECT_NEAR(hero->transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(hero->transform().position().y, 1.5f, 0.01f) << "rose out and dropped onto the exit pipe";
    EXPECT_EQ(hero->state, PlayerState::IDLE);
}

TEST_F(FixtureLiveHeroTest, AHeroLandingOnAFallingPlatformIsCarriedDownWithIt) {
    Ladder* ladder = Place("Ladder", {0, 0, 0})->GetComponent<Ladder>();
    ladder->ladderType = Ladder::LadderType::FALL;
    Player* hero = LiveHero({0, 1.5f, 0});
    Steps(30);
    ASSERT_TRUE(ladder->IsPlayerIn());
    EXPECT_TRUE(hero->inLadder);
    EXPECT_EQ(hero->transform().parent(), &ladder->ladderOb->transform());
    Steps(20);
    EXPECT_LT(ladder->transform().position().y, -0.3f);
    // Both are moving, so the gap between them is checked and not the hero's own height.
    EXPECT_NEAR(hero->transform().position().y - ladder->transform().position().y, 0.75f, 0.03f) << "still on it";
}

TEST_F(FixtureLiveHeroTest, AHeroStaysOnATiltingSeesaw) {
    Ladder* ladder = Place("Ladder", {0, 0, 0})->GetComponent<Ladder>();
    ladder->ladderType = Ladder::LadderType::SEESAW;
    Player* hero = LiveHero({-0.6f, 1.5f, 0});
    Steps(FramesIn(3));
    EXPECT_TRUE(hero->inLadder);
    EXPECT_NEAR(hero->transform().position().y, 0.75f, 0.03f) << "still standing on it";
    EXPECT_GT(ladder->board->transform().localRotation, 120) << "tilting all the while, left side down";
    EXPECT_EQ(game->state, GameState::PLAY);
}

TEST_F(FixtureLiveHeroTest, ATrampolineThrowsTheHeroHighAndGravityBringsItBack) {
    Ground(0, -0.5f, 10);
    Place("Trampoline", {0, 0, 0});
    Player* hero = LiveHero({0, 2, 0});
    float top = 0, lowAfterTop = 100;
    for (int i = 0; i < FramesIn(2.5); ++i) {
        Step();
        const float y = hero->transform().position().y;
        top = std::max(top, y);
        // Lows count only once the hero has been above 10, which leaves out the first drop. If it
        // never gets there, the value stays at 100 and the last check fails.
        if (top > 10) lowAfterTop = std::min(lowAfterTop, y);
    }
    EXPECT_NEAR(top, 15.5f, 1) << "30 units/s against gravity 30: about 15 units up";
    EXPECT_LT(lowAfterTop, 2.5f) << "and down onto the trampoline again";
}

}  // namespace
