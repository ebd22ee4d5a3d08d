/*
 * Checks the hero in the swimming zone and on surfaces that carry or launch it. The swimming tests
 * sink the hero into the water, press or hold jump and compare the speed frame by frame, including
 * the change to the land rules at the surface. The platform tests call the hero's own methods for
 * stepping on, stepping off and launching instead of waiting for a collision, then check its
 * parent, scale and speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Animator.hpp"
#include "game/world/SwimBubble.hpp"
#include "player/PlayerFixture.hpp"

using engine::Key;
using namespace player_test;

namespace {

class PlayerSwimTest : public PlayerFixture {
protected:
    // The fixture's view ends at x 20; centred here it shows x 46 to 66, which takes in the whole
    // zone.
    PlayerSwimTest() { camera->transform().localPosition.x = SEA_X; }
    // Into the water, standing on its floor.
    void Dive() {
        PlaceHero(SEA_X, 2.5f, 5);
        // The assertion returns from the function when it fails, so this helper has to be void.
        ASSERT_TRUE(player->inSea);
    }
    std::vector<float> SpeedsOver(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Frame();
            out.push_back(player->velocity.y);
        }
        return out;
    }
};

TEST_F(PlayerSwimTest, ATapGivesOneWeakStroke) {
    Dive();
    Press(Key::Up);
    EXPECT_EQ(player->state, PlayerState::SWIM);
    EXPECT_EQ(player->gameObject()->GetComponent<engine::Animator>()->currentState(), "MiniSwim");
    // The sea's gravity takes 6 / 60 = 0.1 a frame, against 0.5 on land, so the first reading is
    // about 2.19.
    EXPECT_NEAR(player->velocity.y, 8 / 3.5f - 6 * FRAME, 1e-4) << "2.29 units/s, then the sea's gravity";
    Release(Key::Up);
    // A held key would stroke at 3.2 units per second every 12 frames, so 60 frames leave room for
    // five strokes that this limit would catch.
    const std::vector<float> speeds = SpeedsOver(60);
    for (size_t i = 0; i < speeds.size(); ++i)
        EXPECT_LE(speeds[i], 8 / 3.5f) << "no second stroke, frame " << i;
}

TEST_F(PlayerSwimTest, HoldingJumpStrokesEveryFifthOfASecond) {
    Dive();
    Press(Key::Up);
    const std::vector<float> speeds = SpeedsOver(60);
    std::vector<int> strokes;
    for (size_t i = 0; i < speeds.size(); ++i) {
        // A stroke sets the speed to 8 / 2.5 = 3.2, and gravity then lowers it by 0.1 a frame to
        // 2.1 before the next one, so the narrow tolerance matches stroke frames alone. Adding one
        // turns the index into frames after the press.
        if (std::abs(speeds[i] - 8 / 2.5f) < 1e-4f) strokes.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(strokes, (std::vector<int>{12, 24, 36, 48, 60})) << "3.2 units/s every 12 frames";
    Release(Key::Up);
    EXPECT_FALSE(player->isTouchJump);
}

TEST_F(PlayerSwimTest, TheFallInWaterNeverExceedsThreeUnitsPerSecond) {
    PlaceHero(SEA_X, SEA_TOP - 1, 1);
    ASSERT_TRUE(player->inSea);
    float fastest = 0;
    // Reaching 3 units per second takes about 30 frames and the drop of 7 units about 155, so 200
    // frames see both the top speed and the landing.
    for (int i = 0; i < 200; ++i) {
        Frame();
        fastest = std::min(fastest, player->velocity.y);
    }
    // Equality checks both sides of the limit: the fall does reach 3 and does not pass it.
    EXPECT_FLOAT_EQ(fastest, -3);
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
}

TEST_F(PlayerSwimTest, WalkingOnTheFloorIsHalfTheSwimmingSpeed) {
    struct Case {
        const char* name;
        float y;
        float speed;
    };
    for (const Case& c : {Case{"on the floor", 2.5f, 2.5f}, Case{"swimming", 7.5f, 5}}) {
        SCOPED_TRACE(c.name);
        // Four units left of the middle is x 52, so a swim of 2.5 units stays inside the zone.
        // From y 7.5 the hero sinks less than a unit in that time and does not touch the floor.
        PlaceHero(SEA_X - 4, c.y, 2);
        const float x0 = HeroPos().x;
        Press(Key::Right);
        Frames(29);
        Release(Key::Right);
        // The press and 29 frames make 30, giving 1.25 units on the floor and 2.5 swimming. The
        // release frame must add no distance, or the result would be off by more than the
        // tolerance.
        EXPECT_NEAR(HeroPos().x - x0, c.speed / 2, 0.01f) << "half a second";
    }
}

TEST_F(PlayerSwimTest, BubblesRiseWhileInWaterAndStopOutside) {
    auto bubbles = [this] { return runtime->FindObjectsOfType<SwimBubble>(); };
    Dive();
    Frames(60);
    const auto made = bubbles();
    ASSERT_GE(made.size(), 2u);
    for (SwimBubble* b : made) {
        EXPECT_TRUE(b->running);
        const engine::Vec3 s = b->transform().localScale;
        EXPECT_EQ(s.x, s.y);
        EXPECT_GE(s.x, 1);
        EXPECT_LE(s.x, 1.5f);
        // Bubbles hang under the level's object layer and not under the hero, so they do not move
        // along with it.
        EXPECT_EQ(b->transform().parent(), heroParent) << "under the level";
        EXPECT_LE(std::abs(b->transform().position().x - SEA_X), 0.1f + 1e-4f);
    }
    // At x 46 the hero is left of the zone, which begins at x 50.
    PlaceHero(SEA_X - 10, 2.5f, 2);
    EXPECT_FALSE(player->inSea);
    Frames(150);  // longer than a bubble lives
    EXPECT_TRUE(bubbles().empty()) << "no new bubbles out of the water";
}

TEST_F(PlayerSwimTest, JumpingOutOfTheWaterKeepsTheHeldStrokeAsARise) {
    PlaceHero(SEA_X, SEA_TOP - 0.2f, 1);
    ASSERT_TRUE(player->inSea);
    Press(Key::Up);
    // Stops on the first frame outside the water, with jump still held, so the next frame is the
    // first under the land rules: 8 units per second instead of a stroke's 3.2.
    for (int i = 0; i < 30 && player->inSea; ++i) Frame();
    ASSERT_FALSE(player->inSea);
    EXPECT_TRUE(player->isTouchJump);
    Frame();
    EXPECT_FLOAT_EQ(player->velocity.y, 8) << "the rise rule of land";
}

TEST_F(PlayerSwimTest, HoldingJumpOutOfTheWaterIsOneRiseNotAFlight) {
    PlaceHero(SEA_X, SEA_TOP - 0.2f, 1);
    Press(Key::Up);
    float highest = player->transform().position().y;
    // Jump stays down for four seconds; a rise at 8 units per second that did not end would climb
    // 32 units, far past the limit below.
    for (int i = 0; i < 240; ++i) {
        Frame();
        highest = std::max(highest, player->transform().position().y);
    }
    // A held jump rises about 4.4 units and coasts about 1 more; strokes stop at the surface.
    EXPECT_LT(highest, SEA_TOP + 7) << "strokes out of the water would lift the hero for as long as jump is held";
    EXPECT_LT(player->transform().position().y, highest - 1) << "and it comes down again";
}

// These tests use the yard as the fixture builds it, with the camera at the start and the hero on
// dry ground.
class PlayerPlatformTest : public PlayerFixture {};

TEST_F(PlayerPlatformTest, StandingOnAScaledSurfaceKeepsTheHerosDrawnSize) {
    Frames(3);
    engine::GameObject* surface = runtime->CreateObject("LadderOb");
    surface->transform().localPosition = {START_X, 1, 0};
    surface->transform().localScale = {2, 2, 1};
    const engine::Vec3 drawn = player->transform().lossyScale();
    // Sets the hero as if in the middle of a jump, so the checks below show that stepping on
    // clears both the speed and the hold.
    player->velocity.y = 3;
    player->isTouchJump = true;

    player->InLadder(true, surface, true);
    EXPECT_TRUE(player->inLadder);
    EXPECT_FALSE(player->isTouchJump);
    EXPECT_EQ(player->velocity.y, 0);
    // Under a parent of scale 2 the hero needs a scale of 1 / 2 to be drawn at the same size: 2 *
    // 0.5 = 1.
    EXPECT_EQ(player->currentScale, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(player->transform().parent(), &surface->transform());
    EXPECT_NEAR(player->transform().lossyScale().x, drawn.x, 1e-5);
    EXPECT_NEAR(player->transform().lossyScale().y, drawn.y, 1e-5);

    // Repeating the call must not divide again, which would leave 0.25 and shrink the hero.
    player->InLadder(true, surface, true);
    EXPECT_EQ(player->currentScale, (engine::Vec2{0.5f, 0.5f})) << "a second step on changes nothing";

    // No frame is run: the hero moves with the surface because it is now its child.
    surface->transform().localPosition.x += 3;
    EXPECT_NEAR(HeroPos().x, START_X + 3, 1e-4) << "carried";

    // Stepping off undoes both changes: the scale factor returns to 1 and the hero goes back under
    // the level's object layer.
    player->InLadder(false, surface, true);
    EXPECT_FALSE(player->inLadder);
    EXPECT_EQ(player->currentScale, (engine::Vec2{1, 1}));
    EXPECT_EQ(player->transform().parent(), heroParent);
    EXPECT_NEAR(player->transform().lossyScale().y, drawn.y, 1e-5);
}

TEST_F(PlayerPlatformTest, ASurfaceThatDoesNotCarryLeavesTheParentAlone) {
    Frames(3);
    engine::GameObject* surface = runtime->CreateObject("Seesaw");
    surface->transform().localScale = {2, 1, 1};
    player->InLadder(true, surface, false);
    EXPECT_EQ(player->transform().parent(), heroParent);
    // The factor is worked out for each axis, 1 / 2 and 1 / 1, and is set even though the parent
    // stays the same.
    EXPECT_EQ(player->currentScale, (engine::Vec2{0.5f, 1}));
}

TEST_F(PlayerPlatformTest, ATrampolineLaunchIsSlowedByGravityFromTheNextFrame) {
    PlaceHero(START_X, 2.5f, 3);
    Press(engine::Key::Up);  // a held jump does not override the launch
    player->PlayerJumpInTrampoline(20);
    EXPECT_FALSE(player->isTouchJump);
    const float y0 = HeroPos().y;
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        Frame();
        speeds.push_back(player->velocity.y);
    }
    // Each frame moves by its own speed, so the climb is 58.5 / 60 = 0.975 units; gravity on the
    // launch frame as well would give 0.95.
    EXPECT_NEAR(HeroPos().y - y0, (20 + 19.5f + 19) * FRAME, 1e-3);
    EXPECT_FLOAT_EQ(speeds[0], 20) << "the launch frame itself";
    EXPECT_NEAR(speeds[1], 19.5f, 1e-4);
    EXPECT_NEAR(speeds[2], 19, 1e-4);
}

}  // namespace
