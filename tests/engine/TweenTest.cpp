/*
 * Plays tweens on a real engine runtime, frame by frame, and checks positions and callbacks at
 * chosen frames. The fixture owns the runtime and one object to move; Frames steps the clock, and
 * the tests' sums rest on sixty frames to a second. A tween is made on a transform, configured by
 * chained calls, then advanced by the runtime's steps. The later tests put tweens to sleep and
 * compare them with ones that kept playing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Create is given no runtime, so it is called from SetUp, when the runtime member already
    // exists.
    GameObject* obj = nullptr;
    void SetUp() override {
        runtime.Step();
        obj = GameObject::Create("Mover");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }
};
}  // namespace

TEST_F(TweenTest, MoveUsesOutQuadByDefaultAndCompletesOnce) {
    int completed = 0;
    Tween::LocalMove(obj->transform(), {10, 0, 0}, 1.0).OnComplete([&] { ++completed; });
    // Thirty frames are half of the one-second move: OutQuad gives 1 - 0.5 * 0.5 = 0.75, so x is
    // 7.5 where a linear move would be at 5.
    Frames(30);
    EXPECT_NEAR(obj->transform().localPosition.x, 10 * EaseValue(Ease::OutQuad, 0.5f), 1e-3);
    EXPECT_NEAR(obj->transform().localPosition.x, 7.5, 1e-3);
    // Frame 70 is ten past the end, so a second completion or an overshoot would show.
    Frames(40);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    // One leg lasts 30 frames: y is 2 at frame 30, halfway back at 45 and 0 again at 60.
    Tween::LocalMoveY(obj->transform(), 2, 0.5).SetEase(Ease::Linear).SetLoops(ENDLESS_LOOPS, LoopType::Yoyo);
    Frames(30);
    EXPECT_NEAR(obj->transform().localPosition.y, 2, 1e-4);
    Frames(15);
    EXPECT_NEAR(obj->transform().localPosition.y, 1, 1e-4);
    Frames(15);
    EXPECT_NEAR(obj->transform().localPosition.y, 0, 1e-4);
}

TEST_F(TweenTest, SequencePlaysItemsInOrderWithCallbacks) {
    std::vector<std::string> log;
    Tween seq = Tween::Sequence(obj);
    seq.Append(Tween::LocalMoveX(obj->transform(), 1, 0.5).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("middle"); })
        .AppendInterval(0.5)
        .Append(Tween::LocalMoveX(obj->transform(), 3, 0.5).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    Frames(30);
    EXPECT_NEAR(obj->transform().localPosition.x, 1, 1e-4);
    // Frame 75 is 1.25 s: 0.5 of move, 0.5 of waiting and half of the last move. That move must
    // start from 1, where the first one ended, to be at 2; started from the 0 at which it was
    // created it would be at 1.5.
    Frames(45);
    EXPECT_NEAR(obj->transform().localPosition.x, 2, 1e-4);
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
}

TEST_F(TweenTest, PauseKillAndTargetDestruction) {
    int completed = 0;
    Tween t = Tween::LocalMoveX(obj->transform(), 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(30);
    t.Pause();
    const float paused = obj->transform().localPosition.x;
    Frames(30);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, paused);
    t.Play();
    // Kill(true) jumps to the end value and runs OnComplete before it returns, with no frame
    // between.
    t.Kill(true);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());

    Tween u = Tween::LocalMoveX(obj->transform(), 0, 1).OnComplete([&] { ++completed; });
    runtime.Destroy(obj);
    // Longer than the 60 frames the tween would need, so a surviving one would have completed by
    // now.
    Frames(70);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(completed, 1) << "a tween whose target died does not complete";
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
}

// A sleeping tween is passed by, and woken ends exactly where its twin that played on is: with
// the time scale changed meanwhile, with a pause, or when it would have ended while asleep.
TEST_F(TweenTest, ASleeperWakesExactlyWhereItsTwinPlayedTo) {
    struct Case {
        const char* name;
        double duration;
        bool pauseAsleep;
        double slowScale;  // time scale for part of the sleep
    };
    for (const Case& c : {Case{"endless yoyo", 0.7, false, 1}, Case{"under a slower clock", 0.7, false, 0.3},
                          Case{"paused while asleep", 0.7, true, 1}, Case{"ends while asleep", 0.5, false, 1}}) {
        SCOPED_TRACE(c.name);
        GameObject* twin = GameObject::Create("Twin");
        GameObject* sleeper = GameObject::Create("Sleeper");
        int completions[2] = {0, 0};
        auto make = [&](GameObject* o, int index) {
            // The index is captured by value because the callback outlives this call; the
            // completions array outlives both tweens' use.
            Tween t = Tween::LocalMoveY(o->transform(), 3, c.duration).OnComplete([&completions, index] { ++completions[index]; });
            // The 0.7 s cases loop without end; the 0.5 s one plays once, so that it can finish
            // during the sleep.
            if (c.duration > 0.6) t.SetLoops(ENDLESS_LOOPS, LoopType::Yoyo);
            return t;
        };
        Tween played = make(twin, 0);
        Tween slept = make(sleeper, 1);
        Frames(7);
        slept.Sleep();
        const float heldAt = sleeper->transform().localPosition.y;
        Frames(5);
        runtime.SetTimeScale(c.slowScale);
        Frames(13);
        runtime.SetTimeScale(1);
        if (c.pauseAsleep) {
            played.Pause(), slept.Pause();
            Frames(9);
            played.Play(), slept.Play();
        }
        Frames(20);
        // Positions are compared exactly, with no tolerance: waking must give the same result as
        // playing each frame.
        EXPECT_EQ(sleeper->transform().localPosition.y, heldAt) << "asleep, it moves nothing";
        EXPECT_EQ(completions[1], 0);
        // Elapsed follows the clock even while the position is held. The 0.5 s twin ended at frame
        // 30 of 45, so that case has nothing to compare here.
        if (played.IsActive()) {
            EXPECT_EQ(slept.Elapsed(), played.Elapsed());
        }
        // Waking catches up at once, including a completion that fell due during the sleep.
        slept.Wake();
        EXPECT_EQ(sleeper->transform().localPosition.y, twin->transform().localPosition.y);
        EXPECT_EQ(completions[1], completions[0]);
        EXPECT_EQ(slept.IsActive(), played.IsActive());
        Frames(11);
        EXPECT_EQ(sleeper->transform().localPosition.y, twin->transform().localPosition.y);
        played.Kill();
        slept.Kill();
        EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
    }
}

TEST_F(TweenTest, ASleeperKilledOrLeftByItsTargetIsNoLongerActive) {
    // Endless loops, so neither tween can leave the count by finishing.
    Tween killed = Tween::LocalMoveX(obj->transform(), 5, 1).SetLoops(ENDLESS_LOOPS);
    GameObject* other = GameObject::Create("Other");
    Tween orphaned = Tween::LocalMoveX(other->transform(), 5, 1).SetLoops(ENDLESS_LOOPS);
    killed.Sleep();
    orphaned.Sleep();
    Frames(2);
    // Sleeping tweens still count as active.
    EXPECT_EQ(runtime.tweens().ActiveCount(), 2);
    killed.Kill();
    runtime.Destroy(other);
    Frames(1);
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
    EXPECT_FALSE(killed.IsActive());
    Frames(4);  // the sweep lets go of the orphan
    EXPECT_FALSE(orphaned.IsActive());
}
