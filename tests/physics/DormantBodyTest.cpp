// Dormant bodies: a body that bobs by itself while it sleeps is not read, yet every contact comes
// on the same frame as if it had bobbed in plain sight, because whatever could meet it wakes it
// first and its wake puts it where the bob has got to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/physics/PhysicsTestWorld.hpp"

using namespace physics_test;

namespace {

// Bobs its object between baseY and baseY + 1 with the frame count, as a float does: during the
// physics of frame F the object stands where frame F - 1's step put it.
struct Bobber : Behaviour {
    float baseY = 0;
    void Place(long long frame) {
        transform().localPosition.y = baseY + 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(frame + 1));
    }
    void Update() override { Place(Time::frameCount()); }
};

// Writes down its object's contacts, but for a floor, which it does not care about.
struct Picky : ContactRecorder {
    void OnTriggerEnter2D(Collider2D& other) override {
        if (other.gameObject()->name != "Floor") ContactRecorder::OnTriggerEnter2D(other);
    }
    void OnTriggerStay2D(Collider2D& other) override {
        if (other.gameObject()->name != "Floor") ContactRecorder::OnTriggerStay2D(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        if (other.gameObject()->name != "Floor") ContactRecorder::OnTriggerExit2D(other);
    }
};

enum class Around { Nothing, QuietFloor, HeardFloor, Room };

// A bobber and a mover that walks through it from the left, with something around the bobber;
// the bobber dormant from the start or bobbing in plain sight.
struct Yard {
    ContactLog log;
    Runtime runtime;
    PhysicsWorld world;
    Bobber* bob = nullptr;
    std::vector<long long> wakes;  // frames

    Yard(Around around, bool dormant) {
        CurrentLog() = &log;
        runtime.AddSystem(&world);
        GameObject* b = Box("Bob", 0, 0, {1, 1}, true, true);
        b->AddComponent<Picky>();
        bob = b->AddComponent<Bobber>();
        bob->Place(-1);
        GameObject* mover = Box("Mover", -8, 0.5f, {1, 1}, true, true);
        mover->AddComponent<ContactRecorder>();
        mover->AddComponent<Walker>()->step = {0.1f, 0};
        if (around == Around::QuietFloor || around == Around::HeardFloor) {
            GameObject* floor = Box("Floor", 0, -1, {4, 1});  // its top meets the bob's lowest
            if (around == Around::HeardFloor) floor->AddComponent<ContactRecorder>();
        }
        if (around == Around::Room) Box("Room", 0, 0.5f, {30, 10})->AddComponent<ContactRecorder>();
        if (!dormant) return;
        bob->SetEnabled(false);
        world.SetDormant(
            *b->GetComponent<BoxCollider2D>(), {{0, 0.5f}, {1, 2}},
            [this] {
                wakes.push_back(Time::frameCount());
                bob->Place(Time::frameCount() - 1);
                bob->SetEnabled(true);
            },
            [](const Collider2D& other) { return other.gameObject()->name != "Floor"; });
    }
    ~Yard() {
        runtime.RemoveSystem(&world);
        CurrentLog() = nullptr;
    }
    GameObject* Box(const std::string& name, float x, float y, Vec2 size, bool body = false, bool trigger = false) {
        return MakeBox(runtime, name, x, y, size, body, trigger);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }
    long long FirstFrameOf(const std::string& part) const {
        for (const std::string& line : log.lines) {
            if (line.find(part) != std::string::npos) return std::stoll(line);
        }
        return -1;
    }
};

TEST(DormantBodyTest, EveryContactComesOnTheFrameItWouldHaveInPlainSight) {
    struct Case {
        const char* name;
        Around around;
        bool wokenAtOnce;  // by what lies in its reach
    };
    for (const Case& c : {Case{"alone", Around::Nothing, false}, Case{"over a floor it ignores", Around::QuietFloor, false},
                          Case{"over a floor that listens", Around::HeardFloor, true},
                          Case{"inside a room", Around::Room, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        {
            Yard plain(c.around, false);
            plain.Steps(200);
            seen = plain.log.lines;
        }
        Yard yard(c.around, true);
        yard.Steps(200);
        EXPECT_EQ(yard.log.lines, seen);
        ASSERT_EQ(yard.wakes.size(), 1u);
        const long long met = yard.FirstFrameOf("Bob.Enter(Mover)");
        ASSERT_GT(met, 0) << "the mover walked through";
        if (c.wokenAtOnce) {
            EXPECT_EQ(yard.wakes[0], 0);
        } else {
            EXPECT_GT(yard.wakes[0], 30) << "asleep until the mover came near";
            EXPECT_LT(yard.wakes[0], met);
        }
        if (c.around == Around::Room) {
            EXPECT_EQ(yard.FirstFrameOf("Room.Enter(Bob)"), 0);
        }
    }
}

TEST(DormantBodyTest, WakingByHandCallsTheWakeOnceAndAColliderThatGoesDropsIt) {
    {
        Yard yard(Around::Nothing, true);
        yard.Steps(5);
        Collider2D& box = *yard.bob->gameObject()->GetComponent<BoxCollider2D>();
        yard.world.SetResting(box, false);
        yard.world.SetResting(box, false);
        EXPECT_EQ(yard.wakes, std::vector<long long>{4});
        const float woken = yard.bob->transform().localPosition.y;
        yard.Steps(1);
        EXPECT_NE(yard.bob->transform().localPosition.y, woken) << "bobbing again";
    }
    Yard yard(Around::Nothing, true);
    yard.Steps(2);
    Collider2D& box = *yard.bob->gameObject()->GetComponent<BoxCollider2D>();
    box.SetEnabled(false);
    box.SetEnabled(true);
    yard.Steps(1);
    EXPECT_TRUE(yard.wakes.empty()) << "re-enabled, it is an ordinary body again";
    EXPECT_EQ(yard.world.ContactCount(), 0);
}

TEST(DormantBodyTest, ANewColliderInItsReachWakesIt) {
    Yard yard(Around::Nothing, true);
    yard.Steps(10);
    yard.Box("Coin", 0, 1.2f, {0.5f, 0.5f})->AddComponent<ContactRecorder>();
    yard.Steps(1);
    EXPECT_EQ(yard.wakes, std::vector<long long>{10});
}

}  // namespace
