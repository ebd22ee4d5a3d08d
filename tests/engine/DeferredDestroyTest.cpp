#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

// Deferred destruction when the same frame also destroys a component and its object, or moves
// objects out of or into a tree that is being destroyed.
using namespace engine;

namespace {
struct Counted : Behaviour {
    int* destroySteps = nullptr;
    std::function<void()> onDestroy;
    void OnDestroy() override {
        ++*destroySteps;
        if (onDestroy) onDestroy();
    }
};
}  // namespace

TEST(DeferredDestroy, ABehaviourAndItsObjectDestroyedInOneFrameEndOnce) {
    Runtime runtime;
    int steps = 0;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = runtime.CreateObject("Child", parent);
    auto* onParent = parent->AddComponent<Counted>();
    auto* onChild = child->AddComponent<Counted>();
    onParent->destroySteps = onChild->destroySteps = &steps;
    runtime.Step();
    runtime.Destroy(onChild);
    runtime.Destroy(onParent);
    runtime.Destroy(parent);
    runtime.Step();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(runtime.ObjectCount(), 0);
}

TEST(DeferredDestroy, AChildMovedOutOfADestroyedParentStillGoes) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = runtime.CreateObject("Child", parent);
    GameObject* keeper = GameObject::Create("Keeper");
    runtime.Step();
    runtime.Destroy(parent);
    child->transform().SetParent(&keeper->transform());
    runtime.Step();
    EXPECT_EQ(runtime.ObjectCount(), 1) << "the child must not stay behind, dead but never removed";
    EXPECT_EQ(keeper->transform().childCount(), 0);
}

TEST(DeferredDestroy, ObjectsMovedByADestroyStepNeverPointAtRemovedOnes) {
    Runtime runtime;
    int steps = 0;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* leaving = runtime.CreateObject("Leaving", parent);
    GameObject* joining = GameObject::Create("Joining");
    GameObject* keeper = GameObject::Create("Keeper");
    auto* dying = parent->AddComponent<Counted>();
    dying->destroySteps = &steps;
    joining->AddComponent<Counted>()->destroySteps = &steps;
    leaving->AddComponent<Counted>()->destroySteps = &steps;
    dying->onDestroy = [&] {
        leaving->transform().SetParent(&keeper->transform());
        joining->transform().SetParent(&parent->transform());
    };
    runtime.Step();
    runtime.Destroy(parent);
    runtime.Step();
    // The one that joined the dying tree went with it; the one that left went too, as it had
    // been destroyed with its parent already; the keeper holds no removed child.
    EXPECT_EQ(steps, 3);
    ASSERT_EQ(runtime.ObjectCount(), 1);
    EXPECT_EQ(keeper->transform().childCount(), 0);
    runtime.Step();
}
