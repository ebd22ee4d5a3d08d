/*
 * Follows a hero through a linked pair of pipes: who may enter, how long each part of the trip
 * lasts, and what state, place and sorting order the hero has at the end. Build makes both pipes
 * and a held hero on the entry's mouth, and PressDown gives the one-frame key press that starts a
 * trip. Since the hero's own steps are off, its movement comes from the pipe or from the test, so
 * positions can be checked closely.
 */
#include <gtest/gtest.h>

#include "game/ui/BaseButton.hpp"
#include "game/world/Pipe.hpp"
#include "support/LogCapture.hpp"
#include "world/FixtureTestWorld.hpp"

using engine::Key;
using engine::Vec3;

namespace {

// An entry pipe at the origin and an exit pipe 10 units to the right; the hero stands on the
// entry pipe's mouth (its top is 1 unit above the pipe's origin).
class FixturePipeTest : public FixtureTestWorld {
protected:
    void Build(Pipe::InType inType, Pipe::OutType outType, bool linked = true) {
        entry = Place("Pipe", {0, 0, 0}, "PipeIn")->GetComponent<Pipe>();
        exit = Place("Pipe", {10, 0, 0}, "PipeOut")->GetComponent<Pipe>();
        entry->inType = inType;
        if (linked) entry->pipeOut = exit;
        exit->outType = outType;
        hero = MakeHero(ON_ENTRY);
        Steps(2);  // started, and the hero's contact with the mouth is seen
    }
    // Releases the key after the frame has run, so that frame alone sees the press and the next
    // call counts as a new one. It also uses up one frame of the trip, which the frame counts in
    // the tests allow for.
    void PressDown() {
        engine::Input::BeginFrame();
        engine::Input::PressKey(Key::Down);
        runtime->Step();
        engine::Input::ReleaseKey(Key::Down);
    }
    int HeroOrder() const { return hero->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
    Vec3 HeroAt() const { return hero->transform().position(); }

    // The mouth is at y 1 and the hero's box is 1 high, so its centre is at 1 + 0.5.
    static constexpr Vec3 ON_ENTRY{0, 1.5f, 0};
    Pipe* entry = nullptr;
    Pipe* exit = nullptr;
    Player* hero = nullptr;
};

TEST_F(FixturePipeTest, TripTakesTwoSecondsToTheExitAndOneMoreToRiseOutOfAnUpPipe) {
    struct Case {
        Pipe::OutType outType;
        double freeAfter;  // seconds from the press until the hero is let go
        float endY;        // where it is then
    };
    // With UP the hero sinks for 1 s, waits for 1 s, then rises for 1 s at the exit to y 2. With
    // FALL it is let go on arrival, at y 0. Being held, it doesn't fall from there before the
    // check.
    for (const Case c : {Case{Pipe::OutType::UP, 3, 2}, Case{Pipe::OutType::FALL, 2, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.outType));
        Fresh();
        Build(Pipe::InType::DOWN, c.outType);
        ASSERT_TRUE(entry->playerInPipe);

        PressDown();
        EXPECT_EQ(hero->state, PlayerState::PAUSE);
        EXPECT_EQ(HeroOrder(), 0) << "drawn behind the pipes";
        // The press was frame 1, so this ends at frame 60. The next steps reach 117, just short of
        // the 2 s mark, and then 121, just past it.
        Steps(FramesIn(1) - 1);
        EXPECT_NEAR(HeroAt().y, -0.5f, 1e-3) << "sunk half a unit below the entry pipe";
        EXPECT_NEAR(HeroAt().x, 0, 1e-3);
        Steps(FramesIn(1) - 3);
        EXPECT_NEAR(HeroAt().x, 0, 1e-3) << "still waiting inside";
        Steps(4);
        EXPECT_NEAR(HeroAt().x, 10, 1e-3) << "out at the exit after 2 s";
        // For UP this is 60 - 4 = 56 steps, to frame 177, shortly before the hero is freed. For
        // FALL it is -4, and Steps then runs no frames.
        Steps(FramesIn(c.freeAfter - 2) - 4);
        if (c.freeAfter > 2) {
            EXPECT_EQ(hero->state, PlayerState::PAUSE) << "still rising";
        }
        Steps(4);
        EXPECT_EQ(hero->state, PlayerState::IDLE);
        EXPECT_EQ(HeroOrder(), HERO_ORDER) << "sorting order given back";
        EXPECT_NEAR(HeroAt().y, c.endY, 1e-3) << "at the exit's playerDisplay (UP) or its mouth (FALL)";
    }
}

TEST_F(FixturePipeTest, DownDoesNothingOnAPipeThatCannotBeEnteredOrHasNoExit) {
    struct Case {
        const char* what;
        Pipe::InType inType;
        bool linked;
        Vec3 heroAt;
    };
    // Each case breaks one condition and keeps the others valid, so a wrong entry points to the
    // condition that was ignored.
    for (const Case c : {Case{"inType NON", Pipe::InType::NON, true, ON_ENTRY},
                         Case{"no pipeOut", Pipe::InType::DOWN, false, ON_ENTRY},
                         Case{"hero beside the pipe", Pipe::InType::DOWN, true, {-3, 0.5f, 0}}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        Build(c.inType, Pipe::OutType::UP, c.linked);
        hero->transform().localPosition = c.heroAt;
        // Build left the hero touching the mouth; these frames let that contact end before the
        // press in the case where it was moved away.
        Steps(2);
        PressDown();
        // As long as the longest trip, so the x check would also show one that had already
        // finished and returned the hero to IDLE.
        Steps(FramesIn(3));
        EXPECT_EQ(hero->state, PlayerState::IDLE);
        EXPECT_EQ(HeroOrder(), HERO_ORDER);
        EXPECT_NEAR(HeroAt().x, c.heroAt.x, 1e-3);
    }
}

TEST_F(FixturePipeTest, OnlyTheFrameTheKeyGoesDownCountsNotHoldingIt) {
    Build(Pipe::InType::DOWN, Pipe::OutType::FALL);
    hero->transform().localPosition = {-3, 0.5f, 0};
    Steps(2);
    PressDown();
    // Step calls BeginFrame before running the frame, so by then the key is held and no longer
    // newly pressed.
    engine::Input::PressKey(Key::Down);  // held from here on
    hero->transform().localPosition = ON_ENTRY;
    Steps(30);
    EXPECT_TRUE(entry->playerInPipe);
    EXPECT_EQ(hero->state, PlayerState::IDLE) << "arriving with the key held";

    engine::Input::ReleaseKey(Key::Down);
    // A frame with the key up separates the hold from the next press.
    Step();
    PressDown();
    EXPECT_EQ(hero->state, PlayerState::PAUSE) << "a new press enters";
}

TEST_F(FixturePipeTest, TheOnScreenDownButtonEntersToo) {
    engine::GameObject* pad = runtime->CreateObject("ButtonMoveDown");
    auto* button = pad->AddComponent<BaseButton>();
    button->soundButton = ESound::NON;
    Build(Pipe::InType::DOWN, Pipe::OutType::FALL);
    // The button exists before Build, and by the end of Build's two steps the pipe must have found
    // it; otherwise the press below would prove nothing.
    ASSERT_EQ(entry->btnDown.Get(), button);
    button->OnPointerDown({});
    Step();
    EXPECT_EQ(hero->state, PlayerState::PAUSE);
}

TEST_F(FixturePipeTest, ASecondPressDuringTheTripNeitherRestartsItNorLosesTheSortingOrder) {
    Build(Pipe::InType::DOWN, Pipe::OutType::FALL);
    PressDown();
    Step();
    ASSERT_TRUE(entry->playerInPipe) << "still in the mouth";
    // The hero is still touching the mouth in this third frame, so contact alone would allow
    // another entry. Its order is already 0 by now, and a restart that saved it again would give
    // back 0 instead of 10.
    PressDown();
    Steps(FramesIn(2) + 2);
    EXPECT_NEAR(HeroAt().x, 10, 1e-3);
    EXPECT_EQ(hero->state, PlayerState::IDLE);
    EXPECT_EQ(HeroOrder(), HERO_ORDER);
    Steps(FramesIn(2));
    EXPECT_NEAR(HeroAt().x, 10, 1e-3) << "no second trip";
}

TEST_F(FixturePipeTest, NothingHappensOutsidePlayAndAnExitWithoutOutTypeKeepsTheHeroAndSaysSo) {
    Build(Pipe::InType::DOWN, Pipe::OutType::NON);
    game->state = GameState::PAUSE;
    PressDown();
    EXPECT_EQ(hero->state, PlayerState::IDLE);

    game->state = GameState::PLAY;
    LogCapture log;
    PressDown();
    // The missing outType doesn't stop the entry: the hero makes the 2 s trip and is then kept in
    // PAUSE.
    Steps(FramesIn(2) + 2);
    EXPECT_TRUE(log.Contains("outType is NON")) << "an authoring fault, told in the log";
    EXPECT_EQ(hero->state, PlayerState::PAUSE);
}

}  // namespace
