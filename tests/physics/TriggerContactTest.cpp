// Trigger contacts: Enter once, Stay every later frame, Exit once; the body rule; layers; order;
// callbacks that disable, destroy or deactivate.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestWorld.hpp"
#include "tests/support/LogCapture.hpp"

using namespace physics_test;

namespace {

// The frames of "Self.Kind(Other)" lines in the log.
std::vector<int> Frames(const ContactLog& log, const std::string& what) {
    std::vector<int> out;
    for (auto& l : log.lines) {
        const auto space = l.find(' ');
        if (l.substr(space + 1) == what) out.push_back(std::stoi(l.substr(0, space)));
    }
    return out;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

}  // namespace

TEST_F(PhysicsTest, MovingAgainstStaticEntersOnceStaysAndExitsOnce) {
    GameObject* wall = Box("Wall", 0, 0);
    GameObject* mover = Box("Mover", -3, 0, {1, 1}, true, true);
    Record(wall);
    Record(mover);
    mover->AddComponent<Walker>()->step = {0.25f, 0};
    // The mover's x at the physics step of frame f is -3 + 0.25 f; the boxes are near while
    // |x| < 1 + 0.02, that is frames 8 .. 16.
    Steps(30);
    for (const char* side : {"Wall.%s(Mover)", "Mover.%s(Wall)"}) {
        char enter[64], stay[64], exit[64];
        std::snprintf(enter, sizeof enter, side, "Enter");
        std::snprintf(stay, sizeof stay, side, "Stay");
        std::snprintf(exit, sizeof exit, side, "Exit");
        EXPECT_EQ(Frames(log, enter), std::vector<int>{8}) << side;
        EXPECT_EQ(Frames(log, stay), Range(9, 16)) << side;
        EXPECT_EQ(Frames(log, exit), std::vector<int>{17}) << side;
    }
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(PhysicsTest, MovingAgainstMovingEntersOnceStaysAndExitsOnce) {
    GameObject* a = Box("A", -3, 0, {1, 1}, true, true);
    GameObject* b = Box("B", 3, 0, {1, 1}, true, false);
    Record(a);
    Record(b);
    a->AddComponent<Walker>()->step = {0.25f, 0};
    b->AddComponent<Walker>()->step = {-0.25f, 0};
    // The gap closes by 0.5 a frame: near while |6 - 0.5 f| < 1.02, frames 10 .. 14.
    Steps(30);
    EXPECT_EQ(Frames(log, "A.Enter(B)"), std::vector<int>{10});
    EXPECT_EQ(Frames(log, "B.Enter(A)"), std::vector<int>{10});
    EXPECT_EQ(Frames(log, "A.Stay(B)"), Range(11, 14));
    EXPECT_EQ(Frames(log, "B.Stay(A)"), Range(11, 14));
    EXPECT_EQ(Frames(log, "A.Exit(B)"), std::vector<int>{15});
    EXPECT_EQ(Frames(log, "B.Exit(A)"), std::vector<int>{15});
}

TEST_F(PhysicsTest, NoContactsBetweenObjectsWithoutBodies) {
    GameObject* a = Box("A", 0, 0, {1, 1}, false, true);
    GameObject* b = Box("B", 0.5f, 0, {1, 1}, false, true);
    GameObject* c = Box("C", -3, 0, {1, 1}, false, false);
    Record(a);
    Record(b);
    Record(c);
    c->AddComponent<Walker>()->step = {0.25f, 0};  // moved without a body: still no contact
    Steps(30);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(PhysicsTest, TouchingWithinTheContactOffsetCounts) {
    // Boxes that stand flush (as the mover leaves them) are in contact; 0.05 apart they are not.
    GameObject* ground = Box("Ground", 0, 0);
    GameObject* flush = Box("Flush", 0, 1, {1, 1}, true, true);
    GameObject* apart = Box("Apart", 3, 1.05f, {1, 1}, true, true);
    Box("Ground2", 3, 0);
    Record(flush);
    Record(apart);
    Steps(2);
    EXPECT_EQ(Frames(log, "Flush.Enter(Ground)"), std::vector<int>{0});
    EXPECT_EQ(log.Count("Apart."), 0);
    (void)ground;
}

TEST_F(PhysicsTest, TriggersAndSolidsAllReportContacts) {
    // Trigger against a static solid, solid body against static solid, solid body against solid body.
    Box("Brick", 0, 0);
    GameObject* hero = Box("Hero", 0, 0.5f, {1, 1}, true, true);
    Box("Wall", 10, 0);
    GameObject* enemy = Box("Enemy", 10, 0.5f, {1, 1}, true, false);
    GameObject* e1 = Box("E1", 20, 0, {1, 1}, true, false);
    GameObject* e2 = Box("E2", 20.5f, 0, {1, 1}, true, false);
    Record(hero);
    Record(enemy);
    Record(e1);
    Record(e2);
    Steps(1);
    EXPECT_EQ(log.Count("Hero.Enter(Brick)"), 1);
    EXPECT_EQ(log.Count("Enemy.Enter(Wall)"), 1);
    EXPECT_EQ(log.Count("E1.Enter(E2)"), 1);
    EXPECT_EQ(log.Count("E2.Enter(E1)"), 1);
}

TEST_F(PhysicsTest, CollidersOfOneObjectOrOneBodyNeverTouch) {
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, true);
    auto* second = hero->AddComponent<BoxCollider2D>();
    second->isTrigger = true;
    GameObject* head = Box("Head", 0, 0.5f, {1, 0.2f}, false, true, hero);  // child: the hero's body
    Record(hero);
    Record(head);
    Steps(3);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(PhysicsTest, StaysGoToEveryBehaviourOfBothObjectsEveryFrame) {
    GameObject* area = Box("Area", 0, 0, {4, 4}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
    Record(area);
    Record(area);
    ContactRecorder* disabled = Record(hero);
    disabled->SetEnabled(false);  // disabled behaviours are told too, as Unity does
    Steps(4);
    EXPECT_EQ(log.Count("Area.Enter(Hero)"), 2);
    EXPECT_EQ(log.Count("Area.Stay(Hero)"), 6);
    EXPECT_EQ(log.Count("Hero.Enter(Area)"), 1);
    EXPECT_EQ(log.Count("Hero.Stay(Area)"), 3);
}

// Behaviours without a stay step of their own are passed by once seen; one with its own keeps
// hearing every frame, also one added to an object whose contacts had nobody to tell.
TEST_F(PhysicsTest, StaysKeepComingToOwnStayStepsBesideBehavioursWithout) {
    GameObject* area = Box("Area", 0, 0, {4, 4}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
    area->AddComponent<Walker>();  // no contact steps of its own
    Record(area);
    hero->AddComponent<Walker>();
    Steps(5);
    EXPECT_EQ(log.Count("Area.Stay(Hero)"), 4);
    log.Clear();
    Record(hero);
    Steps(3);
    EXPECT_EQ(log.Count("Area.Stay(Hero)"), 3);
    EXPECT_EQ(log.Count("Hero.Stay(Area)"), 3) << "the hero's new recorder hears the contact held since before it";
}

// A stay step that chains to a base without one of its own hears every frame of the contact.
TEST_F(PhysicsTest, AChainedStayStepHearsEveryFrame) {
    struct Chained : Walker {
        void OnTriggerStay2D(Collider2D& other) override {
            Walker::OnTriggerStay2D(other);
            CurrentLog()->Add(gameObject()->name + ".ChainedStay");
        }
    };
    GameObject* area = Box("Area", 0, 0, {4, 4}, false, true);
    Box("Hero", 0, 0, {1, 1}, true, false);
    area->AddComponent<Chained>();
    Steps(6);
    EXPECT_EQ(log.Count("Area.ChainedStay"), 5);
}

// A contact held between two objects that have no stay step is passed by, until one of them gets
// a behaviour that has: it hears the stays from the next frame on.
TEST_F(PhysicsTest, AContactNeitherSideHearsIsPassedByUntilOneSideGetsAListener) {
    GameObject* area = Box("Area", 0, 0, {4, 4}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
    area->AddComponent<Walker>();
    hero->AddComponent<Walker>();
    Steps(5);
    EXPECT_EQ(world.ContactCount(), 1);
    Record(area);
    Steps(3);
    EXPECT_EQ(Frames(log, "Area.Stay(Hero)"), Range(5, 7));
    EXPECT_EQ(log.Count("Area.Enter(Hero)"), 0) << "the contact began before the recorder came";
}

TEST_F(PhysicsTest, OrderIsExitsThenEntersThenStaysByColliderSerial) {
    GameObject* a = Box("A", 0, 0, {1, 1}, false, true);  // serial lowest
    GameObject* b = Box("B", 10, 0, {1, 1}, false, true);
    GameObject* c = Box("C", 20, 0, {1, 1}, false, true);
    GameObject* p = Box("P", 0, 0, {1, 1}, true, false);   // touches A now
    GameObject* q = Box("Q", 20, 0, {1, 1}, true, false);  // touches C now
    for (GameObject* o : {a, b, c, p, q}) Record(o);
    Steps(1);
    log.Clear();
    p->transform().localPosition = {10, 0, 0};  // leaves A, enters B
    Steps(1);
    const std::vector<std::string> expected = {"1 A.Exit(P)",  "1 P.Exit(A)", "1 B.Enter(P)",
                                               "1 P.Enter(B)", "1 C.Stay(Q)", "1 Q.Stay(C)"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(PhysicsTest, AnExitCallbackCanCancelAnEnterOfTheSameFrame) {
    GameObject* a = Box("A", 0, 0, {1, 1}, false, true);
    GameObject* b = Box("B", 10, 0, {1, 1}, false, true);
    GameObject* p = Box("P", 0, 0, {1, 1}, true, false);
    ContactRecorder* ra = Record(a);
    Record(b);
    Record(p);
    ra->onExit = [&](Collider2D&) { b->GetComponent<BoxCollider2D>()->SetEnabled(false); };
    Steps(1);
    p->transform().localPosition = {10, 0, 0};  // leaves A and reaches B in the same frame
    Steps(2);
    EXPECT_EQ(log.Count("B."), 0);
    EXPECT_EQ(log.Count("P.Enter(B)"), 0);
    EXPECT_EQ(log.Count("P.Exit(A)"), 1);
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(PhysicsTest, LayerMatrixFiltersContactsAndCanBeChangedBack) {
    GameObject* a = Box("A", 0, 0, {1, 1}, true, true);
    GameObject* b = Box("B", 0.5f, 0, {1, 1}, false, false);
    a->layer = 8;
    b->layer = 9;
    Record(a);
    world.IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(world.GetLayerCollisionMask(8) & LayerBit(9), 0u);
    Steps(3);
    EXPECT_TRUE(log.lines.empty());
    world.IgnoreLayerCollision(8, 9, false);  // nothing moves: the pair is found all the same
    Steps(1);
    EXPECT_EQ(Frames(log, "A.Enter(B)"), std::vector<int>{3});
    world.IgnoreLayerCollision(9, 8);  // an ignored pair ends with an Exit
    Steps(1);
    EXPECT_EQ(Frames(log, "A.Exit(B)"), std::vector<int>{4});
}

TEST_F(PhysicsTest, ChangingTheLayerOfABodyIsSeen) {
    world.IgnoreLayerCollision(3, 0);
    GameObject* a = Box("A", 0, 0, {1, 1}, true, true);
    Box("B", 0.5f, 0);
    Record(a);
    a->layer = 3;
    Steps(2);
    EXPECT_TRUE(log.lines.empty());
    a->layer = 0;
    Steps(1);
    EXPECT_EQ(Frames(log, "A.Enter(B)"), std::vector<int>{2});
}

TEST_F(PhysicsTest, DisablingAColliderInsideItsEnterEndsTheContactAtOnce) {
    GameObject* zone = Box("Zone", 0, 0, {1, 1}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
    ContactRecorder* z = Record(zone);
    Record(hero);
    auto* zoneCollider = zone->GetComponent<BoxCollider2D>();
    z->onEnter = [&](Collider2D&) { zoneCollider->SetEnabled(false); };
    Steps(3);
    // The zone (lower serial) is told first; its disable ends the contact before the hero hears of
    // it, so the hero gets neither the Enter nor an Exit; the zone gets its Exit at once.
    const std::vector<std::string> expected = {"0 Zone.Enter(Hero)", "0 Zone.Exit(Hero)"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(world.ContactCount(), 0);
    // Enabled again, it touches again from the next step.
    z->onEnter = nullptr;
    zoneCollider->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log.Count("3 Zone.Enter(Hero)"), 1);
    EXPECT_EQ(log.Count("3 Hero.Enter(Zone)"), 1);
}

TEST_F(PhysicsTest, ALeavingColliderEndsOnlyItsOwnContactsInPairOrderAndComesBackFresh) {
    // The hero touches three coins and a walker; the walker also touches the last coin.
    std::vector<GameObject*> coins;
    for (int i = 0; i < 3; ++i) coins.push_back(Box("Coin" + std::to_string(i), 0.5f * i, 0, {1, 1}, false, true));
    GameObject* hero = Box("Hero", 0.5f, 0, {1, 1}, true, false);
    GameObject* walker = Box("Walker", 1.5f, 0, {1, 1}, true, false);
    for (GameObject* c : coins) Record(c);
    Record(hero);
    Record(walker);
    auto* heroCollider = hero->GetComponent<BoxCollider2D>();
    auto* walkerCollider = walker->GetComponent<BoxCollider2D>();
    Steps(2);
    ASSERT_EQ(world.ContactCount(), 6);  // hero with 3 coins and the walker, walker with 2 coins
    log.Clear();

    heroCollider->SetEnabled(false);
    const std::vector<std::string> exits = {
        "1 Coin0.Exit(Hero)", "1 Hero.Exit(Coin0)", "1 Coin1.Exit(Hero)", "1 Hero.Exit(Coin1)",
        "1 Coin2.Exit(Hero)", "1 Hero.Exit(Coin2)", "1 Hero.Exit(Walker)", "1 Walker.Exit(Hero)"};
    EXPECT_EQ(log.lines, exits);
    EXPECT_EQ(world.ContactCount(), 2);
    EXPECT_FALSE(world.IsTouching(*heroCollider, *walkerCollider));
    EXPECT_TRUE(world.IsTouching(*walkerCollider, *coins[2]->GetComponent<BoxCollider2D>()));

    // Back before the next step: its contacts begin afresh (Enters, not Stays of the old ones),
    // and the walker's own contacts went on with their Stays.
    heroCollider->SetEnabled(true);
    log.Clear();
    Steps(1);
    EXPECT_EQ(log.Count("Hero.Enter("), 4);
    EXPECT_EQ(log.Count("Hero.Stay("), 0);
    EXPECT_EQ(log.Count("2 Walker.Stay(Coin1)"), 1);
    EXPECT_EQ(log.Count("2 Walker.Stay(Coin2)"), 1);
    EXPECT_EQ(log.Count("Exit"), 0);
    EXPECT_EQ(world.ContactCount(), 6);
    Steps(1);
    EXPECT_EQ(log.Count("3 Hero.Stay("), 4);
}

TEST_F(PhysicsTest, AFloorTouchedOverAndOverStillEndsExactlyItsLiveContactsWhenItGoes) {
    GameObject* floor = Box("Floor", 10, 0, {20, 1});
    Record(floor);
    std::vector<GameObject*> sitters;
    for (int i = 0; i < 4; ++i) sitters.push_back(Box("Sitter" + std::to_string(i), 2.0f + 4 * i, 1, {1, 1}, true));
    GameObject* hopper = Box("Hopper", 0.5f, 1, {1, 1}, true);
    // The hopper lands and leaves every other frame: dozens of contacts begun and ended.
    for (int frame = 0; frame < 60; ++frame) {
        hopper->transform().localPosition.y = frame % 2 == 0 ? 1.0f : 3.0f;
        Steps(1);
    }
    ASSERT_EQ(world.ContactCount(), 4);  // the hopper is up
    EXPECT_EQ(log.Count("Floor.Enter(Hopper)"), 30);
    EXPECT_EQ(log.Count("Floor.Exit(Hopper)"), 30);
    hopper->transform().localPosition.y = 1.0f;
    Steps(1);
    ASSERT_EQ(world.ContactCount(), 5);
    log.Clear();
    floor->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(log.Count("Floor.Exit("), 5);
    EXPECT_EQ(log.Count("Floor.Exit(Hopper)"), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(log.Count("Floor.Exit(Sitter" + std::to_string(i) + ")"), 1);
    EXPECT_EQ(world.ContactCount(), 0);
    Steps(2);
    EXPECT_EQ(log.Count("Stay"), 0);
}

TEST_F(PhysicsTest, DisablingTheOtherColliderInsideAStayDeliversExitsToBoth) {
    GameObject* zone = Box("Zone", 0, 0, {1, 1}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
    Record(zone);
    ContactRecorder* h = Record(hero);
    auto* zoneCollider = zone->GetComponent<BoxCollider2D>();
    h->onStay = [&](Collider2D& other) {
        if (Time::frameCount() == 2) other.SetEnabled(false);
    };
    Steps(5);
    EXPECT_EQ(Frames(log, "Zone.Exit(Hero)"), std::vector<int>{2});
    EXPECT_EQ(Frames(log, "Hero.Exit(Zone)"), std::vector<int>{2});
    EXPECT_EQ(Frames(log, "Hero.Stay(Zone)"), Range(1, 2));
    EXPECT_FALSE(zoneCollider->enabled());
}

TEST_F(PhysicsTest, DestroyingInsideACallbackIsSafeAndExitsAtRemoval) {
    GameObject* coin = Box("Coin", 0, 0, {1, 1}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, true);
    GameObject* coin2 = Box("Coin2", 0.2f, 0, {1, 1}, false, true);
    Record(coin);
    Record(coin2);
    ContactRecorder* h = Record(hero);
    h->onEnter = [&](Collider2D& other) { runtime.Destroy(other.gameObject()); };  // picks coins up
    Steps(3);
    // Each coin is told its Enter first (lower serial) and the hero then destroys it; a destroyed
    // object's behaviours hear nothing more, the hero gets the Exit when the coin is removed at
    // the end of the frame.
    const std::vector<std::string> expected = {"0 Coin.Enter(Hero)", "0 Hero.Enter(Coin)",
                                               "0 Hero.Enter(Coin2)", "0 Hero.Exit(Coin)",
                                               "0 Hero.Exit(Coin2)"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(world.ContactCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 1);
}

TEST_F(PhysicsTest, DestroyingBothSidesAndTheReceiverInCallbacksIsSafe) {
    std::vector<GameObject*> coins;
    for (int i = 0; i < 6; ++i)
        coins.push_back(Box("Coin" + std::to_string(i), 0.1f * i, 0, {1, 1}, false, true));
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, true);
    std::vector<BoxCollider2D*> colliders;
    for (GameObject* c : coins) colliders.push_back(c->GetComponent<BoxCollider2D>());
    for (GameObject* c : coins) {
        ContactRecorder* r = Record(c);
        r->onEnter = [&, c](Collider2D& other) {
            runtime.Destroy(c);                   // itself
            runtime.Destroy(other.gameObject());  // and the hero
            for (BoxCollider2D* d : colliders) d->SetEnabled(false);
        };
    }
    Record(hero);
    Steps(3);
    EXPECT_EQ(log.Count("Enter"), 1);  // the first coin; everything else ended before being told
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(PhysicsTest, DestroyingAColliderComponentTellsItsOwnObjectToo) {
    GameObject* zone = Box("Zone", 0, 0, {1, 1}, false, true);
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
    Record(zone);
    Record(hero);
    Steps(2);
    runtime.Destroy(zone->GetComponent<BoxCollider2D>());
    Steps(1);  // held without a Stay, the Exits come at the removal step of this frame
    EXPECT_EQ(Frames(log, "Zone.Exit(Hero)"), std::vector<int>{2});
    EXPECT_EQ(Frames(log, "Hero.Exit(Zone)"), std::vector<int>{2});
    EXPECT_EQ(Frames(log, "Hero.Stay(Zone)"), std::vector<int>{1});
}

// Destroyed between frames, by its object or its object's parent: held without a Stay, out of the
// queries at once, and its Exits come when it is removed at the end of the frame.
TEST_F(PhysicsTest, ADestroyedColliderIsHeldWithoutStaysAndLeftOutOfQueriesUntilItGoes) {
    for (const bool byParent : {false, true}) {
        SCOPED_TRACE(byParent ? "the parent destroyed" : "the object destroyed");
        log.lines.clear();
        GameObject* room = runtime.CreateObject("Room");
        GameObject* zone = Box("Zone", 0, 0, {1, 1}, false, true, room);
        GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, false);
        Record(zone);
        Record(hero);
        Steps(2);
        ASSERT_EQ(world.OverlapBox(Bounds{{0, 0}, {0.5f, 0.5f}}).size(), 2u);
        runtime.Destroy(byParent ? room : zone);
        EXPECT_EQ(world.OverlapBox(Bounds{{0, 0}, {0.5f, 0.5f}}).size(), 1u) << "only the hero is left";
        Steps(1);
        EXPECT_EQ(log.Count("Hero.Stay(Zone)"), 1) << "the Stay of frame 1 only";
        EXPECT_EQ(log.Count("Hero.Exit(Zone)"), 1);
        runtime.Destroy(hero);
        Steps(1);
    }
}

TEST_F(PhysicsTest, DeactivatingAnObjectEndsItsContactsAtOnce) {
    GameObject* zone = Box("Zone", 0, 0, {1, 1}, false, true);
    GameObject* parent = runtime.CreateObject("Enemies");
    GameObject* enemy = Box("Enemy", 0, 0, {1, 1}, true, false, parent);
    Record(zone);
    Record(enemy);
    Steps(2);
    parent->SetActive(false);
    EXPECT_EQ(log.Count("Zone.Exit(Enemy)"), 1);
    EXPECT_EQ(log.Count("Enemy.Exit(Zone)"), 1);
    Steps(2);
    parent->SetActive(true);
    Steps(1);
    EXPECT_EQ(Frames(log, "Zone.Enter(Enemy)"), (std::vector<int>{0, 4}));
}

TEST_F(PhysicsTest, ABodyAddedAfterTheColliderMakesItMove) {
    GameObject* wall = Box("Wall", 0, 0);
    GameObject* late = Box("Late", -3, 0, {1, 1}, false, true);
    Record(wall);
    late->AddComponent<Walker>()->step = {0.5f, 0};
    Steps(2);
    late->AddComponent<Rigidbody2D>();
    Steps(10);
    EXPECT_EQ(log.Count("Wall.Enter(Late)"), 1);
    EXPECT_EQ(log.Count("Wall.Exit(Late)"), 1);
}

TEST_F(PhysicsTest, ADestroyedBodyMakesItsCollidersStatic) {
    GameObject* wall = Box("Wall", 0, 0);
    GameObject* m = Box("M", 0.5f, 0, {1, 1}, true, true);
    Record(wall);
    Steps(2);
    runtime.Destroy(m->GetComponent<Rigidbody2D>());
    Steps(2);  // removed at the end of frame 2; from frame 3 the two, without a body, do not touch
    EXPECT_EQ(Frames(log, "Wall.Exit(M)"), std::vector<int>{3});
}

TEST_F(PhysicsTest, AColliderPlacedAfterItWasAddedIsReadAtTheNextStep) {
    GameObject* hero = Box("Hero", 5, 0, {1, 1}, true, true);
    Record(hero);
    GameObject* wall = runtime.CreateObject("Wall");
    wall->AddComponent<BoxCollider2D>();
    wall->transform().localPosition = {5, 0.5f, 0};  // moved after the collider was enabled
    Steps(1);
    EXPECT_EQ(log.Count("0 Hero.Enter(Wall)"), 1);
}

TEST_F(PhysicsTest, AStaticColliderMovedOnPurposeIsSeenAfterSyncTransforms) {
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, true);
    GameObject* wall = Box("Wall", 10, 0);
    Record(hero);
    Steps(1);
    wall->transform().localPosition = {0.5f, 0, 0};
    world.SyncTransforms();
    Steps(1);
    EXPECT_EQ(log.Count("1 Hero.Enter(Wall)"), 1);
}

TEST_F(PhysicsTest, AStaticColliderMovedWithoutSyncIsCaughtLateWithAWarning) {
    GameObject* hero = Box("Hero", 0, 0, {1, 1}, true, true);
    GameObject* wall = Box("Wall", 10, 0);
    for (int i = 0; i < 40; ++i) Box("Tile" + std::to_string(i), 100.0f + i * 2, 0);
    Record(hero);
    Steps(1);
    LogCapture capture;
    wall->transform().localPosition = {0.5f, 0, 0};
    Steps(5);  // 43 colliders, 16 looked at per step: seen within 3 steps
    EXPECT_EQ(log.Count("Hero.Enter(Wall)"), 1);
    EXPECT_TRUE(capture.Contains("moved without a Rigidbody2D"));
}

TEST(PhysicsWorldTest, AWorldMadeAfterTheObjectsFindsThem) {
    ASSERT_EQ(PhysicsWorld::Current(), nullptr);
    ContactLog log;
    CurrentLog() = &log;
    {
        Runtime rt;
        GameObject* a = rt.CreateObject("A");
        a->AddComponent<BoxCollider2D>();
        a->AddComponent<Rigidbody2D>();
        GameObject* b = rt.CreateObject("B");
        b->AddComponent<BoxCollider2D>();
        b->AddComponent<ContactRecorder>();
        PhysicsWorld late;
        rt.AddSystem(&late);
        EXPECT_EQ(PhysicsWorld::Current(), &late);
        EXPECT_EQ(late.ColliderCount(), 2);
        rt.Step();
        EXPECT_EQ(log.Count("B.Enter(A)"), 1);
        rt.RemoveSystem(&late);
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    CurrentLog() = nullptr;
}

TEST(PhysicsWorldTest, RuntimeEndingBeforeTheWorldIsSafe) {
    PhysicsWorld world;
    {
        Runtime rt;
        rt.AddSystem(&world);
        GameObject* a = rt.CreateObject("A");
        a->AddComponent<BoxCollider2D>();
        a->AddComponent<Rigidbody2D>();
        rt.CreateObject("B")->AddComponent<BoxCollider2D>();
        rt.Step();
        EXPECT_EQ(world.ContactCount(), 1);
    }
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_EQ(world.ContactCount(), 0);
}
