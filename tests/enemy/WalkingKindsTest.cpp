/*
 * Puts enemies of several kinds through a loaded scene at 60 frames a second and compares their
 * states, speeds and timings with fixed numbers. Tests wake an enemy with Run, meet it through
 * TouchOnce, which reports whether the hero was hurt and his vertical speed afterwards, and step
 * time with Frames or Seconds. Cycles with a random part are checked by range: frames are counted
 * between changes of a flag, and the bounds leave a frame or two for rounding. Waits that hang on
 * chance carry a frame limit longer than the longest spell, so an enemy that never changes fails
 * its test instead of hanging it.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "enemy/EnemyFixture.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/enemy/EnemyBom.hpp"
#include "game/enemy/EnemyCua.hpp"
#include "game/enemy/EnemyEch.hpp"
#include "game/enemy/EnemyMa.hpp"
#include "game/enemy/EnemyNhim.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/world/BaseBrick.hpp"
#include "game/world/SwimBubble.hpp"

using namespace engine;

namespace {

// Hedgehog, crab, ghost, bomb, spiked turtle and frogs, each on a stretch of its own.
class WalkingKindsTest : public EnemyFixture {
protected:
    void SetUp() override { Load("Kinds"); }

    // Offsets for TouchOnce. A positive y stands for a touch from above; the ghost test reads that
    // sign to decide whether the hero is falling.
    static constexpr Vec2 STOMP{0, 0.9f};
    static constexpr Vec2 SIDE{-0.8f, 0};

    // The session pauses or resumes the way GameScene does: the event first, then the state.
    void PauseGame() {
        GamePauseEvent evt(true);
        EventManager::PushEvent(evt);
        scene->state = GameState::PAUSE;
    }
    void ResumeGame() {
        GamePauseEvent evt(false);
        EventManager::PushEvent(evt);
        scene->state = GameState::PLAY;
    }
    // Frames (from now) at which `flag` changes, over `seconds`.
    template <typename Flag>
    std::vector<int> Changes(double seconds, Flag flag) {
        // The flag is read twice a frame, so it must have no side effects. A result of 5 means the
        // new value was first seen after five steps, and a flag that flips and flips back within
        // one frame goes unnoticed.
        std::vector<int> at;
        bool last = flag();
        // The cast drops a part frame: 16 s gives 960 frames.
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 1; frame <= frames; ++frame) {
            Frames(1);
            if (flag() != last) at.push_back(frame);
            last = flag();
        }
        return at;
    }
};

TEST_F(WalkingKindsTest, EachKindStartsInItsOwnWalkingState) {
    struct Case {
        const char* name;
        const char* state;
        float velocityX;
    };
    for (const Case& c :
         {Case{"Hedgehog", "EnemyNhimRun", -2}, Case{"Crab", "EnemyCuaRun", -2}, Case{"Ghost", "MaRun", -2},
          Case{"Bomb", "EnemyBomIdle", 0}, Case{"Spiky", "RuaGaiRun", -2}, Case{"Frog", "EchIdle", 0}}) {
        SCOPED_TRACE(c.name);
        Enemy& enemy = Get(c.name);
        EXPECT_EQ(State(enemy), c.state);
        // The state is read before Run and the speed after it, so the state checked is the one
        // held before waking.
        enemy.Run();
        EXPECT_EQ(enemy.currentVelocity.x, c.velocityX);
    }
    EXPECT_EQ(Get("Frog").direct, 1) << "the frog keeps the facing it was placed with";
    EXPECT_EQ(Get("Frog").transform().localScale.x, 1);
}

TEST_F(WalkingKindsTest, StompingABurningHedgehogASpikedTurtleOrACrabHurtsAndBounces) {
    auto& hedgehog = Get<EnemyNhim>("Hedgehog");
    // Set by hand so the test need not wait for the random cycle. Without the flame the stomp
    // would squash the hedgehog, as the second half shows.
    hedgehog.inFire = true;
    for (const char* name : {"Hedgehog", "Spiky", "Crab"}) {
        SCOPED_TRACE(name);
        const Contact contact = TouchOnce(Get(name), STOMP, -2);
        EXPECT_TRUE(contact.hurt);
        EXPECT_EQ(contact.velocityY, BOUNCE);
        EXPECT_FALSE(Get(name).died);
    }
    // A calm hedgehog is squashed; the spiked turtle dies by bullets, stars and bricks only.
    hedgehog.inFire = false;
    TouchOnce(hedgehog, STOMP, -2);
    EXPECT_TRUE(hedgehog.died);
    EXPECT_EQ(State(hedgehog), "EnemyNhimDie");
    Get("Spiky").EnemyHitBullet(-1);
    // The bullet's sign gives the direction of the throw: -1 sends the turtle left at 5 and up at
    // 10.
    EXPECT_EQ(Get("Spiky").currentVelocity, Vec3(-5, 10, 0));
    // The calm hedgehog and the spiked turtle count; the crab was stomped too but is still alive.
    EXPECT_EQ(scene->numKilledEnemy, 2);
}

// After a delay of up to 3 s it is calm 3 s, then burns 3 s and is calm 3 s in turn, from its
// start, running or not.
TEST_F(WalkingKindsTest, TheHedgehogBurnsThreeSecondsInSixAfterARandomDelay) {
    auto& hedgehog = Get<EnemyNhim>("Hedgehog");
    // Long enough for three changes at the longest delay: 3 s of delay and 3 s of calm put them at
    // 6, 9 and 12 s.
    const std::vector<int> changes = Changes(16, [&] { return hedgehog.inFire; });
    ASSERT_GE(changes.size(), 3u);
    EXPECT_GE(changes[0], 3 * 60 - 2);
    EXPECT_LE(changes[0], 6 * 60 + 2);
    EXPECT_NEAR(changes[1] - changes[0], 180, 1);
    EXPECT_NEAR(changes[2] - changes[1], 180, 1);
    // The state is compared with the flag because the delay decides which one 16 s ends on. A
    // delay of 0.5 s puts the fifth change at 15.5 s, so it burns; a delay of 2 s puts the fourth
    // at 14 s and the fifth at 17 s, so it is calm.
    EXPECT_EQ(State(hedgehog), hedgehog.inFire ? "EnemyNhimLua" : "EnemyNhimRun");
}

TEST_F(WalkingKindsTest, TheHedgehogsFirstDelaySpansNoneToThreeSeconds) {
    auto& hedgehog = Get<EnemyNhim>("Hedgehog");
    hedgehog.walkVelocity = {0, 0};  // stays on its stretch
    // Starts above any possible count, so the first attempt replaces it.
    int shortest = 1 << 30, longest = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        hedgehog.Walk();  // calm, and its cycle from the start
        int frames = 0;
        // Delay and calm spell last 6 s at most. A hedgehog that never burns leaves at 420 frames
        // and fails the upper bound below.
        while (!hedgehog.inFire && frames < 7 * 60) {
            Frames(1);
            ++frames;
        }
        shortest = std::min(shortest, frames);
        longest = std::max(longest, frames);
    }
    // The delay, then a calm spell of 3 s, before the first flame.
    EXPECT_GE(shortest, 3 * 60 - 1);
    EXPECT_LE(longest, 6 * 60 + 1);
    // The margin of 15 frames is a twelfth of the 180 the delay can take. If delays are drawn
    // evenly, a hundred attempts all miss it about once in 6000 runs, so fewer attempts or a
    // tighter margin would make the test fail by chance.
    EXPECT_LE(shortest, 3 * 60 + 15) << "some delays are short";
    EXPECT_GE(longest, 6 * 60 - 15) << "some are nearly 3 s";
}

TEST_F(WalkingKindsTest, APausedHedgehogKeepsItsFlameAndStartsItsCycleAfreshOnResume) {
    auto& hedgehog = Get<EnemyNhim>("Hedgehog");
    for (int frame = 0; frame < 7 * 60 && !hedgehog.inFire; ++frame) Frames(1);
    ASSERT_TRUE(hedgehog.inFire);
    PauseGame();
    // Ten seconds is far more than a burn of 3 s, so a cycle still running would show a change
    // here.
    EXPECT_TRUE(Changes(10, [&] { return hedgehog.inFire; }).empty()) << "nothing changes while paused";
    ResumeGame();
    const std::vector<int> changes = Changes(13, [&] { return hedgehog.inFire; });
    ASSERT_FALSE(changes.empty());
    // The flame stays lit through the new delay and calm spell and goes out only after the burn
    // that follows: 0 to 3 s, plus 3, plus 3. A cycle that merely went on would cool within 3 s,
    // which this lower bound tells apart.
    EXPECT_GE(changes[0], 6 * 60 - 2) << "delay, calm spell and a burn before it cools";
    EXPECT_LE(changes[0], 9 * 60 + 2);
    EXPECT_EQ(State(hedgehog), hedgehog.inFire ? "EnemyNhimLua" : "EnemyNhimRun");
}

TEST_F(WalkingKindsTest, TheCrabFallsUnderTheSeasGravityHeldAtTheSpeedLimit) {
    struct Case {
        float gravitySea;
        float after;  // vertical speed half a second into the fall
    };
    // Half a second at -6 gives -3. At -60 it would give -30, but the fall is held at -15.
    for (const Case& c : {Case{-6, -3}, Case{-60, -15}}) {
        SCOPED_TRACE(c.gravitySea);
        scene->gravitySea = c.gravitySea;
        auto& crab = Get<EnemyCua>("Crab");
        // Height and fall speed are set anew for both cases, otherwise the second fall would begin
        // with the speed of the first.
        crab.transform().SetPosition({12.5f, 9, 0});
        crab.currentVelocity.y = 0;
        crab.Run();
        Seconds(0.5);
        EXPECT_NEAR(crab.currentVelocity.y, c.after, 0.1f);
    }
}

TEST_F(WalkingKindsTest, TheCrabGivesOffBubblesBesideItOnceWokenUntilItDies) {
    auto& crab = Get<EnemyCua>("Crab");
    // Shared by all three watches, so bubbles left over from the second are not taken for new ones
    // after the crab's death.
    std::vector<Weak<SwimBubble>> seen;
    // The frames (from now) at which new bubbles appear, over `seconds`.
    auto watch = [&](double seconds) {
        std::vector<int> madeAt;
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            for (SwimBubble* bubble : runtime->FindObjectsOfType<SwimBubble>()) {
                if (std::find(seen.begin(), seen.end(), bubble) != seen.end()) continue;
                seen.emplace_back(bubble);
                madeAt.push_back(frame);
                // Checked in the frame a bubble is first seen, before it and the crab have had
                // time to move apart.
                EXPECT_TRUE(bubble->running);
                const Vec3 scale = bubble->transform().localScale;
                EXPECT_EQ(scale.x, scale.y);
                EXPECT_GE(scale.x, 1);
                EXPECT_LE(scale.x, 1.5f);
                // The bubble is a sibling of the crab, not its child.
                EXPECT_EQ(bubble->transform().parent(), crab.transform().parent());
                // The bubble may be 0.1 to either side; the 1e-4 is for float rounding.
                EXPECT_LE(std::abs(bubble->transform().position().x - crab.transform().position().x), 0.1f + 1e-4f);
            }
        }
        return madeAt;
    };
    // Asleep, out of the camera's wake area, it makes none and waits for none.
    EXPECT_TRUE(watch(3).empty()) << "asleep";
    EXPECT_EQ(crab.RunningRoutineCount(), 0);
    crab.Run();
    const std::vector<int> madeAt = watch(6);
    // With gaps of at most 54 frames, 360 frames hold at least six bubbles.
    ASSERT_GE(madeAt.size(), 6u);
    for (size_t i = 1; i < madeAt.size(); ++i) {
        // Gaps run from 0.3 to 0.9 s, with one frame of rounding at either end.
        EXPECT_GE(madeAt[i] - madeAt[i - 1], 18 - 1);
        EXPECT_LE(madeAt[i] - madeAt[i - 1], 54 + 1);
    }

    crab.EnemyHitBullet(1);
    scene->state = GameState::PAUSE;  // keeps the dead crab from falling away
    EXPECT_TRUE(watch(3).empty());
}

TEST_F(WalkingKindsTest, TheGhostTurnsIntangibleForFourSecondsAfterThreeToFiveSolid) {
    auto& ghost = Get<EnemyMa>("Ghost");
    const SpriteRenderer& sprite = *ghost.GetComponent<SpriteRenderer>();
    // Longer than the longest solid spell of 5 s, so a cycle already running would show.
    EXPECT_TRUE(Changes(8, [&] { return ghost.inGhost; }).empty()) << "not before it is activated";

    ghost.walkVelocity = {0, 0};  // stays on its stretch
    ghost.Walk();
    ghost.Run();
    // The flag is tested before the counter goes up, so the count equals the frames stepped when
    // the ghost turns. If it never turns, the count ends at 361 and fails the limit of 301.
    int frame = 0;
    while (!ghost.inGhost && frame++ < 6 * 60) Frames(1);
    EXPECT_GE(frame, 3 * 60 - 1);
    EXPECT_LE(frame, 5 * 60 + 1);
    // Just past the 1 s fade, inside the 2 s in which the ghost is fully gone.
    Seconds(1.05);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0);

    // Intangible: no stomp, no hurt, no bounce, no star kill, no brick; only a bullet.
    for (bool star : {false, true}) {
        for (Vec2 side : {STOMP, SIDE}) {
            // From above the hero comes falling at -2, from the side he has no vertical speed;
            // either must come back unchanged.
            const float velocityY = side.y > 0 ? -2 : 0;
            const Contact contact = TouchOnce(ghost, side, velocityY, star);
            EXPECT_FALSE(ghost.died);
            EXPECT_FALSE(contact.hurt);
            EXPECT_EQ(contact.velocityY, velocityY) << "no bounce";
        }
    }
    GameObject* brick = Make("BrickBreak");
    ASSERT_NE(brick, nullptr);
    brick->transform().SetPosition(ghost.transform().position() - Vec3{0, 1, 0});
    ghost.CollisionBrick(*brick->GetComponent<BaseBrick>());
    EXPECT_FALSE(ghost.died);

    // Together with the 1.05 s above this passes the 4 s of the intangible spell, and the next
    // solid spell lasts at least 3 s, so the ghost is still solid for the stomp.
    Seconds(3);
    EXPECT_FALSE(ghost.inGhost);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 1);
    TouchOnce(ghost, STOMP, -2);
    EXPECT_TRUE(ghost.died) << "solid again, it is squashed";
    EXPECT_EQ(State(ghost), "MaDie");
}

TEST_F(WalkingKindsTest, TheGhostsSpellsAreFourSecondsIntangibleAndThreeToFiveSolid) {
    auto& ghost = Get<EnemyMa>("Ghost");
    ghost.walkVelocity = {0, 0};
    ghost.Walk();
    ghost.Run();
    std::vector<int> solid, intangible;
    int frames = 0;
    bool last = ghost.inGhost;
    // The count restarts at each change, so the limit applies to a single spell, not to the whole
    // run. A ghost that stops changing ends the loop and fails the size check below.
    while (solid.size() < 30 && frames < 30 * 10 * 60) {
        Frames(1);
        ++frames;
        if (ghost.inGhost == last) continue;
        (last ? intangible : solid).push_back(frames);
        // The finished spell was filed under `last`, the state just left, so `last` may only be
        // updated after that. Starting solid, the loop ends with 30 solid spells and 29 intangible
        // ones.
        frames = 0;
        last = ghost.inGhost;
    }
    ASSERT_EQ(solid.size(), 30u);
    for (int spell : intangible) EXPECT_NEAR(spell, 4 * 60, 1) << "1 s fading out, 2 s gone, 1 s fading in";
    const auto [shortest, longest] = std::minmax_element(solid.begin(), solid.end());
    EXPECT_GE(*shortest, 3 * 60 - 1);
    EXPECT_LE(*longest, 5 * 60 + 1);
    // The margin of 24 frames is a fifth of the 120 the solid spell can vary by. If lengths are
    // drawn evenly, 30 spells all miss it about once in 800 runs.
    EXPECT_LE(*shortest, 3 * 60 + 24) << "the solid spell spans 3 to 5 s";
    EXPECT_GE(*longest, 5 * 60 - 24);
}

TEST_F(WalkingKindsTest, ABulletKillsAnIntangibleGhost) {
    auto& ghost = Get<EnemyMa>("Ghost");
    ghost.Run();
    // The longest solid spell is 5 s, so 6 s always reaches an intangible one if the cycle runs.
    for (int frame = 0; frame < 6 * 60 && !ghost.inGhost; ++frame) Frames(1);
    ASSERT_TRUE(ghost.inGhost);
    ghost.EnemyHitBullet(-1);
    EXPECT_TRUE(ghost.died);
    EXPECT_EQ(scene->numKilledEnemy, 1);
}

TEST_F(WalkingKindsTest, TheBombFloatsInPlaceAndNeverFalls) {
    auto& bomb = Get<EnemyBom>("Bomb");  // over a gap
    const float y0 = Y(bomb);
    bomb.Run();
    float low = y0, high = y0;
    // A round takes 78 frames, so 300 frames cover both ends of the float several times.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Frames(1);
        low = std::min(low, Y(bomb));
        high = std::max(high, Y(bomb));
    }
    // The starting height is the bottom of the float, not its middle.
    EXPECT_NEAR(low, y0, 0.01f);
    EXPECT_NEAR(high, y0 + 0.5f, 0.01f);
    EXPECT_TRUE(Exists("Bomb"));

    // It rises for 0.8 s and sinks back for 0.5 s, round after round, from where it is woken.
    bomb.transform().SetPosition({bomb.transform().position().x, y0, 0});
    // Starts the float over from the bottom, so the frames below count from the beginning of a
    // rise.
    bomb.Walk();
    std::vector<int> tops, bottoms;
    bool rising = true;
    // A rise of 48 frames and a sink of 30 make 78. Four rounds put the tops near 48, 126, 204 and
    // 282 and the bottoms near 78, 156, 234 and 312.
    for (int frame = 1; frame <= 4 * 78; ++frame) {
        Frames(1);
        // Watching for one end at a time notes a top or bottom once, even if the bomb stays within
        // the tolerance for several frames.
        if (rising && Y(bomb) >= y0 + 0.5f - 1e-4f) {
            tops.push_back(frame);
            rising = false;
        } else if (!rising && Y(bomb) <= y0 + 1e-4f) {
            bottoms.push_back(frame);
            rising = true;
        }
    }
    ASSERT_EQ(tops.size(), 4u);
    ASSERT_EQ(bottoms.size(), 4u);
    for (size_t i = 0; i < tops.size(); ++i) {
        EXPECT_NEAR(tops[i] - (i ? bottoms[i - 1] : 0), 48, 1) << "rise " << i;
        EXPECT_NEAR(bottoms[i] - tops[i], 30, 1) << "sink " << i;
    }
}

// Any touch explodes it; only a hero without the star is hurt; nobody bounces.
TEST_F(WalkingKindsTest, TouchingTheBombExplodesItAndHurtsAHeroWithoutTheStar) {
    struct Case {
        const char* bomb;
        bool star;
    };
    // An exploded bomb is spent, so the two cases need a bomb each.
    for (const Case& c : {Case{"Bomb", false}, Case{"Bomb2", true}}) {
        SCOPED_TRACE(c.bomb);
        auto& bomb = Get<EnemyBom>(c.bomb);
        const Contact contact = TouchOnce(bomb, STOMP, -2, c.star);
        EXPECT_TRUE(bomb.died);
        EXPECT_EQ(contact.hurt, !c.star);
        EXPECT_EQ(contact.velocityY, -2) << "no bounce";
        EXPECT_EQ(State(bomb), "EnemyBomExplosion");
        EXPECT_FALSE(bomb.GetCollider2D()->enabled());
        EXPECT_FALSE(bomb.runEffectDie) << "no flip, no fall";
        EXPECT_GT(bomb.transform().localScale.y, 0);
    }
    EXPECT_EQ(scene->numKilledEnemy, 2);
    EXPECT_EQ(scene->score, 2 * Enemy::KILL_SCORE);
    Seconds(3);
    EXPECT_TRUE(Exists("Bomb") && Exists("Bomb2")) << "exploded bombs stay";
}

TEST_F(WalkingKindsTest, APausedBombStopsFloatingUntilResumed) {
    auto& bomb = Get<EnemyBom>("Bomb");
    bomb.Run();
    Seconds(0.3);
    PauseGame();
    const float held = Y(bomb);
    Seconds(1);
    EXPECT_EQ(Y(bomb), held);
    ResumeGame();
    // If the float goes on where it stopped, 0.3 + 0.2 s is still within the 0.8 s rise, so the
    // bomb cannot be back at the held height by way of the sink.
    Seconds(0.2);
    EXPECT_NE(Y(bomb), held);
}

// Asleep, nobody sees its float: the bomb stays put and costs nothing, and when the camera (or
// anything that comes near) wakes it, it is exactly where a bomb floating all along would be.
TEST_F(WalkingKindsTest, AnAsleepBombWakesExactlyWhereItsFloatHasGot) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused while asleep" : "asleep");
        // The return type is spelled out because a lambda would otherwise return the bomb by value
        // instead of by reference.
        auto place = [&](const char* name, float x) -> EnemyBom& {
            engine::GameObject* o = Make("EnemyBom");
            o->name = name;
            o->transform().SetPosition({x, 12, 0});
            return *o->GetComponent<EnemyBom>();
        };
        EnemyBom& awake = place("Awake", 300);
        EnemyBom& asleep = place("Asleep", 330);
        Frames(1);
        awake.Run();
        Seconds(1.1);
        if (paused) {
            PauseGame();
            Seconds(0.7);
            ResumeGame();
        }
        // Out of pause the awake bomb has floated 1.1 + 1.35 = 2.45 s, or 147 frames: one round of
        // 78 and 69 more, which is well into the sink.
        Seconds(1.35);
        EXPECT_EQ(Y(asleep), 12) << "asleep, it stays where it was put";
        // At the resting height the comparison below would also pass for a bomb that had not
        // caught up at all.
        ASSERT_NE(Y(awake), 12);
        asleep.Run();
        // No frame runs in between, so Run itself must put the bomb at the right height, and
        // exactly, not nearly.
        EXPECT_EQ(Y(asleep), Y(awake));
        Seconds(0.4);
        EXPECT_EQ(Y(asleep), Y(awake));
        runtime->Destroy(awake.gameObject());
        runtime->Destroy(asleep.gameObject());
        // Destroyed objects go in the next step, so this clears both bombs before the second round
        // makes others with the same names and places.
        Frames(1);
    }
}

// maxNumJump 3: three hops against its facing, a turn, 1.8 s on the ground, hops the other way.
TEST_F(WalkingKindsTest, TheFrogHopsThreeTimesThenTurnsAndWaitsLonger) {
    auto& frog = Get<EnemyEch>("Frog");
    frog.Run();
    std::vector<int> takeOffs, landings;
    std::vector<float> hopX;
    bool wasJumping = frog.jumping;
    for (int frame = 1; frame <= 12 * 60; ++frame) {
        Frames(1);
        // Take-off and landing are found by comparing with the frame before, so a hop is noted
        // once however long it lasts.
        if (frog.jumping && !wasJumping) {
            takeOffs.push_back(frame);
            hopX.push_back(frog.currentVelocity.x);
            EXPECT_EQ(State(frog), "EchJump");
            // Its picture, drawn facing right, looks the way it hops.
            const auto* picture = frog.GetComponentInChildren<engine::SpriteRenderer>();
            ASSERT_NE(picture, nullptr);
            // A negative scale and flipX each mirror the picture, and together they cancel out:
            // scale -1 with flipX set looks right again.
            const bool looksRight = (frog.transform().localScale.x > 0) != picture->flipX;
            EXPECT_EQ(looksRight, frog.currentVelocity.x > 0) << "hop " << hopX.size();
        }
        if (!frog.jumping && wasJumping) {
            landings.push_back(frame);
            EXPECT_EQ(State(frog), "EchIdle");
        }
        wasJumping = frog.jumping;
    }
    ASSERT_GE(takeOffs.size(), 5u);
    const std::vector<float> hops{-4, -4, -4, 4, 4, 4};
    // Only the first five hops are compared, as many as the check above guarantees.
    EXPECT_EQ(std::vector<float>(hopX.begin(), hopX.begin() + 5),
              std::vector<float>(hops.begin(), hops.begin() + 5));
    EXPECT_NEAR(takeOffs[1] - landings[0], 60, 1);
    EXPECT_NEAR(takeOffs[2] - landings[1], 60, 1);
    // 60 frames of the usual wait and 48 more after the turn make 108.
    EXPECT_NEAR(takeOffs[3] - landings[2], 108, 1) << "1 s and 0.8 s after the turn";
}

TEST_F(WalkingKindsTest, AnAirborneFrogFallsWithoutASpeedLimitAndAStompSquashesIt) {
    auto& high = Get<EnemyEch>("HighFrog");
    high.Run();
    Seconds(0.6);
    // -18 after 0.6 s means a pull of -30 per second, and it is past the -15 that holds the crab.
    // The frog has to start high enough to be still in the air by then.
    EXPECT_NEAR(high.currentVelocity.y, -18, 0.1f);

    auto& frog = Get<EnemyEch>("Frog");
    TouchOnce(frog, STOMP, -2);
    EXPECT_TRUE(frog.died);
    EXPECT_EQ(State(frog), "EchDie");
}

}  // namespace
