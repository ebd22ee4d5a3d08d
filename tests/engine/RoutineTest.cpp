/*
 * Checks when engine routines resume and when they end. Timed's coroutines push the current frame
 * number into marks, so a test starts one, steps the runtime to a later frame and compares the
 * marks with the frame it started on. Other tests count the running routines after a stop, a
 * destroy, a deactivation or an exception.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {
struct Timed : Behaviour {
    std::vector<long long> marks;
    Routine WaitThenMark(double seconds) {
        co_await Wait(seconds);
        marks.push_back(Time::frameCount());
    }
    Routine Inner() {
        co_await NextFrame();
        marks.push_back(Time::frameCount());
    }
    Routine Outer() {
        co_await Inner();
        // Negated so that this mark can be told from the one Inner pushes in the same frame.
        marks.push_back(-Time::frameCount());
        co_await Wait(0.1);
        marks.push_back(Time::frameCount());
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            marks.push_back(Time::frameCount());
        }
    }
    // Takes a pointer because its id exists only once StartRoutine has returned; the first wait
    // lets the caller store it before it is read.
    Routine StopsItself(RoutineId* self) {
        co_await NextFrame();
        StopRoutine(*self);
        marks.push_back(Time::frameCount());
        co_await NextFrame();
        marks.push_back(-1);  // never reached
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Runtime runtime;
    Timed* timed = nullptr;
    void SetUp() override {
        runtime.Step();  // frame 0
        timed = GameObject::Create("T")->AddComponent<Timed>();
    }
    void StepTo(long long frame) {
        while (runtime.frameCount() < frame) runtime.Step();
    }
};
}  // namespace

TEST_F(RoutineTest, WaitEndsOnTheExactFrame) {
    struct Case {
        double seconds;
        long long frames;
    };
    // The counts assume 60 frames to a second: 0.1 s is 6 frames. A wait of 0 still takes one
    // frame.
    for (Case c : {Case{0.5, 30}, Case{3.0, 180}, Case{1.0 / 60, 1}, Case{0.0, 1}, Case{0.1, 6}}) {
        timed->marks.clear();
        const long long start = runtime.frameCount();
        timed->StartRoutine(timed->WaitThenMark(c.seconds));
        // Two spare frames, so a late or repeated mark would show.
        StepTo(start + c.frames + 2);
        ASSERT_EQ(timed->marks.size(), 1u) << c.seconds;
        EXPECT_EQ(timed->marks[0], start + c.frames) << c.seconds;
    }
}

TEST_F(RoutineTest, WaitFollowsTheTimeScale) {
    runtime.SetTimeScale(0.5);
    const long long start = runtime.frameCount();
    timed->StartRoutine(timed->WaitThenMark(0.5));
    StepTo(start + 70);
    ASSERT_EQ(timed->marks.size(), 1u);
    // At half speed 0.5 s of game time takes 1 s, or 60 frames.
    EXPECT_EQ(timed->marks[0], start + 60);
}

TEST_F(RoutineTest, NestedRoutineRunsAsPartOfItsParent) {
    const long long start = runtime.frameCount();
    timed->StartRoutine(timed->Outer());
    StepTo(start + 10);
    // Outer goes on in the frame Inner ends, start + 1, then waits 6 frames more, to start + 7.
    EXPECT_EQ(timed->marks, (std::vector<long long>{start + 1, -(start + 1), start + 7}));
}

TEST_F(RoutineTest, StoppingEndsRoutinesAndARoutineMayStopItself) {
    RoutineId forever = timed->StartRoutine(timed->Forever());
    static RoutineId self;
    self = timed->StartRoutine(timed->StopsItself(&self));
    EXPECT_EQ(timed->RunningRoutineCount(), 2);
    StepTo(runtime.frameCount() + 3);
    EXPECT_EQ(timed->RunningRoutineCount(), 1);
    EXPECT_EQ(std::count(timed->marks.begin(), timed->marks.end(), -1), 0);
    timed->StopRoutine(forever);
    const size_t before = timed->marks.size();
    StepTo(runtime.frameCount() + 3);
    EXPECT_EQ(timed->marks.size(), before);
    EXPECT_EQ(timed->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndDeactivationStopsThem) {
    timed->StartRoutine(timed->Forever());
    // Would need 600 frames, so it is still waiting when its owner goes.
    timed->StartRoutine(timed->WaitThenMark(10));
    runtime.Destroy(timed->gameObject());
    runtime.Step();  // destroyed at the end of this frame: nothing may dangle (ASan checks)
    runtime.Step();
    auto* other = GameObject::Create("U")->AddComponent<Timed>();
    other->StartRoutine(other->Forever());
    other->gameObject()->SetActive(false);
    EXPECT_EQ(other->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    timed->StartRoutine(timed->Throws());
    // Started after the throwing routine, so it also shows that those behind it still run.
    timed->StartRoutine(timed->Forever());
    StepTo(runtime.frameCount() + 3);
    EXPECT_EQ(timed->RunningRoutineCount(), 1);
}
