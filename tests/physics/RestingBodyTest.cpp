// Resting bodies: out of the step's work while they stand still, yet met by what moves, and
// back in play with their contacts when woken or gone.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestWorld.hpp"

using namespace physics_test;

namespace {

// Hears Enters and Exits but no Stays, as an enemy or a floor does: its held contacts with
// other still colliders can be parked.
struct EnterExitRecorder : Behaviour {
    void Note(const char* kind, Collider2D& other) {
        if (CurrentLog())
            CurrentLog()->Add(std::to_string(Time::frameCount()) + " " + gameObject()->name + "." + kind +
                              "(" + other.gameObject()->name + ")");
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("Enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other); }
};

class RestingTest : public PhysicsTest {
protected:
    // A floor and a body standing on it, told to rest once their contact has begun.
    void SetUp() override {
        PhysicsTest::SetUp();
        floor = Box("Floor", 0, 0, {20, 1});
        sleeper = Box("Sleeper", 0, 1, {1, 1}, true, true);
        floor->AddComponent<EnterExitRecorder>();
        sleeper->AddComponent<EnterExitRecorder>();
        Steps(3);
        world.SetResting(*sleeper->GetComponent<BoxCollider2D>(), true);
        Steps(3);
        log.Clear();
    }
    Collider2D& Of(GameObject* o) { return *o->GetComponent<BoxCollider2D>(); }

    GameObject* floor = nullptr;
    GameObject* sleeper = nullptr;
};

TEST_F(RestingTest, AParkedContactHoldsAndAnAwakeMoverStillMeetsTheRestingBody) {
    EXPECT_TRUE(world.IsTouching(Of(floor), Of(sleeper)));
    EXPECT_EQ(world.ContactCount(), 1);
    // A mover walks through the sleeper: it begins and ends its contact as with any body.
    GameObject* mover = Box("Mover", -4, 1.5f, {1, 1}, true, true);
    mover->AddComponent<EnterExitRecorder>();
    mover->AddComponent<Walker>()->step = {0.25f, 0};
    Steps(40);
    EXPECT_EQ(log.Count("Sleeper.Enter(Mover)"), 1);
    EXPECT_EQ(log.Count("Mover.Enter(Sleeper)"), 1);
    EXPECT_EQ(log.Count("Sleeper.Exit(Mover)"), 1);
    EXPECT_EQ(log.Count("Mover.Exit(Sleeper)"), 1);
    // The parked contact was untouched by all this.
    EXPECT_EQ(log.Count("Sleeper.Exit(Floor)"), 0);
    EXPECT_TRUE(world.IsTouching(Of(floor), Of(sleeper)));
}

TEST_F(RestingTest, AWokenBodyMovesAndItsBoundsAndContactsFollow) {
    world.SetResting(Of(sleeper), false);
    sleeper->AddComponent<Walker>()->step = {0, 0.5f};  // lifts off the floor
    Steps(2);
    EXPECT_EQ(log.Count("Sleeper.Exit(Floor)"), 1);
    EXPECT_EQ(log.Count("Floor.Exit(Sleeper)"), 1);
    EXPECT_FALSE(world.IsTouching(Of(floor), Of(sleeper)));
    EXPECT_EQ(world.ContactCount(), 0);
    const std::vector<Collider2D*> found = world.OverlapBox({{0, 2}, {0.2f, 0.2f}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &Of(sleeper));
}

TEST_F(RestingTest, ARestingBodyMovedWithoutWakingIsCaughtAndItsContactEnds) {
    // Nobody said it would move: the round of still colliders finds it, late but surely.
    sleeper->transform().localPosition = {0, 5, 0};
    Steps(static_cast<int>(world.ColliderCount()) + 2);
    EXPECT_EQ(log.Count("Sleeper.Exit(Floor)"), 1);
    EXPECT_FALSE(world.IsTouching(Of(floor), Of(sleeper)));
    // Read at every step again from then on.
    sleeper->transform().localPosition = {0, 1, 0};
    Steps(1);
    EXPECT_EQ(log.Count("Sleeper.Enter(Floor)"), 1);
}

// Two changes that no move tells: a behaviour that hears stays joining the resting object hears
// them from the next step; a layer that no longer meets the floor's ends the parked contact, late,
// as the round of still colliders comes by.
TEST_F(RestingTest, AParkedContactIsLookedAtAgainWhenAListenerJoinsOrTheLayerChanges) {
    sleeper->AddComponent<ContactRecorder>();
    Steps(1);
    EXPECT_EQ(log.Count("Sleeper.Stay(Floor)"), 1);
    runtime.Destroy(sleeper->GetComponent<ContactRecorder>());
    Steps(2);
    log.Clear();

    world.IgnoreLayerCollision(0, 5);
    Steps(2);
    sleeper->layer = 5;
    Steps(static_cast<int>(world.ColliderCount()) + 2);
    EXPECT_EQ(log.Count("Sleeper.Exit(Floor)"), 1);
    EXPECT_EQ(log.Count("Floor.Exit(Sleeper)"), 1);
    EXPECT_FALSE(world.IsTouching(Of(floor), Of(sleeper)));
    sleeper->layer = 0;
    Steps(static_cast<int>(world.ColliderCount()) + 2);
    EXPECT_EQ(log.Count("Sleeper.Enter(Floor)"), 1);
}

TEST_F(RestingTest, ARestingBodyThatGoesOrIsSwitchedOffEndsItsParkedContact) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        GameObject* other = Box("Other", 5, 1, {1, 1}, true, true);
        other->AddComponent<EnterExitRecorder>();
        Steps(2);
        world.SetResting(Of(other), true);
        Steps(2);
        log.Clear();
        if (destroy) {
            runtime.Destroy(other);
        } else {
            Of(other).SetEnabled(false);
        }
        Steps(1);
        EXPECT_EQ(log.Count("Floor.Exit(Other)"), 1);
        // A destroyed object's own behaviours are gone with it and hear nothing.
        EXPECT_EQ(log.Count("Other.Exit(Floor)"), destroy ? 0 : 1);
        if (!destroy) {
            EXPECT_FALSE(world.IsTouching(Of(floor), Of(other)));
        }
        EXPECT_EQ(world.ContactCount(), 1);  // the sleeper's
    }
}

}  // namespace
