#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    Runtime runtime;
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
    Frames(30);
    EXPECT_NEAR(obj->transform().localPosition.x, 10 * EaseValue(Ease::OutQuad, 0.5f), 1e-3);
    EXPECT_NEAR(obj->transform().localPosition.x, 7.5, 1e-3);
    Frames(40);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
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
    t.Kill(true);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());

    Tween u = Tween::LocalMoveX(obj->transform(), 0, 1).OnComplete([&] { ++completed; });
    runtime.Destroy(obj);
    Frames(70);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(completed, 1) << "a tween whose target died does not complete";
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
}
