/*
 * Checks the fixtures that act on whoever touches them: spikes, fireballs that shuttle between two
 * waypoints, and trampolines. Each test places a fixture and a hero or enemy in contact with it,
 * steps the world and reads what changed on either side. The reactions depend on the game's state
 * being PLAY, so some tests leave PLAY to show that nothing happens. Fireballs also wait a random
 * time before they set off, which the tests allow for with seeds, frame limits or a run-up of more
 * than two seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Animator.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/world/FireFly.hpp"
#include "game/world/Trampoline.hpp"
#include "world/FixtureTestWorld.hpp"

using engine::Vec3;

namespace {

// An enemy that remembers how it was told to die.
struct DyingEnemy : Enemy {
    // Stays 0 until EnemyDie is called, so finding 1 proves both the call and its direction.
    int directDie = 0;
    // Records the direction and then hands on to Enemy, so the enemy really dies and its died flag
    // can be checked as well.
    bool EnemyDie(int direct) override {
        directDie = direct;
        return Enemy::EnemyDie(direct);
    }
};

class FixtureHazardTest : public FixtureTestWorld {
protected:
    // The path is given through marker objects before any frame runs, so the caller's first step
    // starts the fireball with both waypoints in place.
    FireFly* MakeFireFly(Vec3 from, Vec3 to) {
        FireFly* fireball = Place("FireFly", {0, 0, 0})->GetComponent<FireFly>();
        fireball->moveSteps = {Marker("From", from), Marker("To", to)};
        return fireball;
    }
};

TEST_F(FixtureHazardTest, SpikesKillAnyEnemyThatTouchesThemThrowingItRight) {
    Place("Thorny", {0, 0, 0});
    auto* left = MakeEnemy<DyingEnemy>({-0.95f, 0, 0});
    auto* above = MakeEnemy<DyingEnemy>({0, 0.95f, 0});
    game->state = GameState::PAUSE;
    Steps(2);
    EXPECT_FALSE(left->died) << "nothing outside PLAY";

    // The world is set up anew, so both enemies are made again before they are used. The state is
    // not touched here: the kills below rely on Fresh leaving the game in PLAY.
    Fresh();
    Place("Thorny", {0, 0, 0});
    left = MakeEnemy<DyingEnemy>({-0.95f, 0, 0});
    above = MakeEnemy<DyingEnemy>({0, 0.95f, 0});
    Steps(2);
    for (const DyingEnemy* enemy : {left, above}) {
        EXPECT_TRUE(enemy->died);
        EXPECT_EQ(enemy->directDie, 1) << "thrown to the right whichever side it came from";
    }
}

TEST_F(FixtureHazardTest, SpikesAndFireballsHurtTheHero) {
    struct Case {
        const char* kind;
        Vec3 heroAt;
    };
    for (const Case c : {Case{"Thorny", {0, 0.95f, 0}}, Case{"FireFly", {0, 0, 0}}}) {
        SCOPED_TRACE(c.kind);
        Fresh();
        // Compared as a std::string, since == on two char pointers would compare addresses. The
        // fireball takes its own branch because it needs waypoints.
        if (std::string(c.kind) == "FireFly") MakeFireFly({0, 0, 0}, {0, 3, 0});
        else Place(c.kind, {0, 0, 0});
        Player* hero = MakeHero(c.heroAt);
        // Being hurt shows as a change of size, which needs a hero that starts big.
        hero->isBig = true;
        Steps(2);
        EXPECT_FALSE(hero->isBig) << "a big hero hurt gets small";
    }
}

TEST_F(FixtureHazardTest, AFireballIgnoresEnemies) {
    MakeFireFly({0, 0, 0}, {0, 3, 0});
    auto* enemy = MakeEnemy<DyingEnemy>({0, 0, 0});
    // Three seconds outlast the wait of up to 2 s, so the enemy meets the fireball both at rest
    // and under way.
    Steps(FramesIn(3));
    EXPECT_FALSE(enemy->died);
}

TEST_F(FixtureHazardTest, FireballsStartWithinTwoSecondsThenShuttleUpsideDownWhileFalling) {
    AppUtils::Seed(7);
    std::vector<FireFly*> fireballs;
    for (int i = 0; i < 12; ++i) fireballs.push_back(MakeFireFly({static_cast<float>(i), 0, 0}, {static_cast<float>(i), 3, 0}));
    // -1 means not yet started. The loop fills in an entry only while it is negative, so it keeps
    // the first frame in which that fireball has risen.
    std::vector<int> startFrame(fireballs.size(), -1);
    for (int frame = 0; frame <= FramesIn(2) + 2; ++frame) {
        Step();
        for (size_t i = 0; i < fireballs.size(); ++i) {
            if (startFrame[i] < 0 && fireballs[i]->transform().position().y > 1e-4f) startFrame[i] = frame;
        }
        if (frame == 0) {
            for (FireFly* f : fireballs) EXPECT_FLOAT_EQ(f->transform().position().y, 0) << "at the first waypoint";
        }
    }
    for (int frame : startFrame) EXPECT_GE(frame, 0) << "every one has set off by 2 s";
    EXPECT_GT(std::set<int>(startFrame.begin(), startFrame.end()).size(), 3u) << "at random times";

    // One shuttle: up in 3 / |(2, 2)| s, the right way up; then down, upside down.
    Fresh();
    FireFly* fireball = MakeFireFly({0, 0, 0}, {0, 3, 0});
    // A scale other than 1 shows that mirroring flips the sign and keeps the size: 1.5 becomes
    // -1.5, not -1.
    fireball->transform().localScale = {1.5f, 1.5f, 1};
    // Steps until the fireball has just left the ground. The frame limit makes one that does not
    // start fail the assertion instead of looping forever.
    for (int frame = 0; frame <= FramesIn(2) + 1 && fireball->transform().position().y <= 0; ++frame) Step();
    ASSERT_GT(fireball->transform().position().y, 0);
    EXPECT_FLOAT_EQ(fireball->transform().localScale.y, 1.5f);
    float top = 0;
    int frames = 0;
    while (fireball->transform().localScale.y > 0 && frames++ < FramesIn(3)) {
        // The height is taken before the step, so top is the highest point seen while the fireball
        // is still upright.
        top = std::max(top, fireball->transform().position().y);
        Step();
    }
    EXPECT_NEAR(top, 3, 1e-3f);
    EXPECT_FLOAT_EQ(fireball->transform().localScale.y, -1.5f) << "mirrored on the way down";
    EXPECT_FLOAT_EQ(fireball->transform().localScale.x, 1.5f);
    int down = 0;
    while (fireball->transform().localScale.y < 0 && down++ < FramesIn(3)) Step();
    // The speed (2, 2) has length sqrt(8), about 2.83, so 3 units take about 1.06 s, or 64 frames
    // at 60 a second.
    EXPECT_NEAR(down, FramesIn(3 / std::sqrt(8.0)), 2) << "a leg takes the waypoint distance over the speed";
    EXPECT_NEAR(fireball->transform().position().y, 0, 1e-3f) << "back at the first waypoint, and up again";
}

TEST_F(FixtureHazardTest, AFireballFreezesWhileTheGameIsPaused) {
    FireFly* fireball = MakeFireFly({0, 0, 0}, {0, 3, 0});
    // Ten frames past the longest wait the fireball is under way, so standing still after the
    // pause cannot be mistaken for waiting.
    Steps(FramesIn(2) + 10);
    GamePauseEvent pause(true);
    EventManager::PushEvent(pause);
    const Vec3 stopped = fireball->transform().position();
    Steps(FramesIn(1));
    EXPECT_EQ(fireball->transform().position(), stopped);
    GamePauseEvent resume(false);
    EventManager::PushEvent(resume);
    Steps(5);
    EXPECT_NE(fireball->transform().position(), stopped);
}

TEST_F(FixtureHazardTest, ATrampolineLaunchesTheHeroAndPlaysItsSpring) {
    engine::GameObject* trampoline = Place("Trampoline", {0, 0, 0});
    trampoline->GetComponentInChildren<Trampoline>()->forceVelocityY = 20;
    auto* animator = trampoline->GetComponent<engine::Animator>();
    auto* enemy = MakeEnemy({0, 0.6f, 0});
    Steps(2);
    EXPECT_NE(animator->currentState(), "Trampoline") << "enemies do not spring it";
    // Removed so that only the hero can spring the trampoline from here on.
    runtime->Destroy(enemy->gameObject());

    // The hero spends one frame off to the side, so its contact with the spring begins in the next
    // one and the launch speed is read straight after it.
    Player* hero = MakeHero({3, 0.6f, 0});
    Step();
    hero->transform().localPosition.x = 0;  // drops onto the spring
    Step();
    EXPECT_FLOAT_EQ(hero->velocity.y, 20);
    EXPECT_EQ(animator->currentState(), "Trampoline");
}

TEST_F(FixtureHazardTest, FixturesIgnoreTheHeroOutsidePlay) {
    engine::GameObject* trampoline = Place("Trampoline", {0, 0, 0});
    game->state = GameState::READY;
    Player* hero = MakeHero({0, 0.6f, 0});
    Steps(2);
    EXPECT_EQ(hero->velocity.y, 0);
    EXPECT_NE(trampoline->GetComponent<engine::Animator>()->currentState(), "Trampoline");
}

}  // namespace
