/*
 * Checks how a started SwimBubble speeds up, fades and disappears, next to one that is not
 * started. Eight bubbles run under a fixed seed and are held by weak handles, because they are
 * destroyed during the test.
 */
#include <gtest/gtest.h>

#include "game/framework/AppUtils.hpp"
#include "game/world/SwimBubble.hpp"
#include "world/FixtureTestWorld.hpp"

namespace {

using FixtureBubbleTest = FixtureTestWorld;

TEST_F(FixtureBubbleTest, ABubbleRisesFasterAndFasterWhileItFadesAndIsGoneWithinOneToTwoSeconds) {
    AppUtils::Seed(3);
    SwimBubble* idle = Place("SwimBubble", {5, 0, 0})->GetComponent<SwimBubble>();
    std::vector<engine::Weak<SwimBubble>> bubbles;
    for (int i = 0; i < 8; ++i) {
        SwimBubble* b = Place("SwimBubble", {static_cast<float>(i), 0, 0})->GetComponent<SwimBubble>();
        b->Run();
        bubbles.emplace_back(b);
    }
    SwimBubble* first = bubbles.front().Get();
    Steps(FramesIn(0.5));
    // After half a second the speed is 5 * 0.5 = 2.5 and the height 0.5 * 5 * 0.25 = 0.625.
    EXPECT_NEAR(first->velocity.y, 5 * 0.5f, 0.1f) << "5 units/s gained each second";
    EXPECT_NEAR(first->transform().position().y, 0.5f * 5 * 0.25f, 0.05f);
    EXPECT_LT(first->spriteRenderer->color.a, 1);
    EXPECT_GT(first->spriteRenderer->color.a, 0.3f);
    EXPECT_EQ(idle->transform().position().y, 0) << "a bubble not started stays";

    game->state = GameState::PAUSE;
    const float y = first->transform().position().y;
    Step();
    EXPECT_EQ(first->transform().position().y, y) << "rises only in PLAY";
    game->state = GameState::PLAY;

    // With the paused frame this makes 30 + 1 + 28 = 59 frames, just short of 1 s; the 62 that
    // follow reach 121, just past 2 s.
    Steps(FramesIn(0.5) - 2);
    for (auto& b : bubbles) EXPECT_TRUE(b) << "none gone before 1 s";
    Steps(FramesIn(1) + 2);
    for (auto& b : bubbles) EXPECT_FALSE(b) << "all gone by 2 s";
}

}  // namespace
