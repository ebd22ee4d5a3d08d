// Collider bounds (offset, scale, rotation, parents), queries and the stored-tree registration.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "tests/physics/PhysicsTestWorld.hpp"

using namespace physics_test;

namespace {
// Room for the float rounding that turning by an angle and taking a square root bring in.
constexpr float EPS = 1e-4f;

// Takes the full size, not the half size. The checks are non-fatal, so one wrong box reports each
// component that is off.
void ExpectBounds(const Bounds& b, Vec2 centre, Vec2 size) {
    EXPECT_NEAR(b.center.x, centre.x, EPS);
    EXPECT_NEAR(b.center.y, centre.y, EPS);
    EXPECT_NEAR(b.size.x, size.x, EPS);
    EXPECT_NEAR(b.size.y, size.y, EPS);
}
}  // namespace

TEST_F(PhysicsTest, BoundsFollowPositionOffsetAndScale) {
    GameObject* o = Box("O", 2, 3, {2, 1});
    auto* c = o->GetComponent<BoxCollider2D>();
    c->offset = {0.5f, -1};
    o->transform().localScale = {-2, 3, 1};  // a flipped sprite keeps a positive size
    // The offset is scaled with its sign before it is added: x is 2 + 0.5 * -2 = 1 and y is 3 + -1
    // * 3 = 0. The size takes the scale without its sign: 2 * 2 = 4 by 1 * 3 = 3.
    ExpectBounds(c->bounds(), {1, 0}, {4, 3});
}

TEST_F(PhysicsTest, RotatedBoundsAreTheBoxAroundTheRotatedCorners) {
    GameObject* o = Box("O", 1, 1, {2, 1});
    auto* c = o->GetComponent<BoxCollider2D>();
    o->transform().localRotation = 90;
    // A quarter turn swaps the sides, 2×1 becoming 1×2.
    ExpectBounds(c->bounds(), {1, 1}, {1, 2});
    o->transform().localRotation = 45;
    const float s = std::sqrt(0.5f);
    // At 45 degrees both sides add to each axis: 2 * s + 1 * s = 3 * s, so the enclosing box is
    // square.
    ExpectBounds(c->bounds(), {1, 1}, {3 * s, 3 * s});
    c->offset = {1, 0};  // the offset turns with the object
    // Turned by 45 degrees, the offset (1, 0) becomes (s, s); the size does not depend on it.
    ExpectBounds(c->bounds(), {1 + s, 1 + s}, {3 * s, 3 * s});
}

TEST_F(PhysicsTest, BoundsFollowTheParents) {
    GameObject* parent = runtime.CreateObject("P");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = 90;
    parent->transform().localScale = {2, 2, 1};
    GameObject* o = Box("O", 1, 0, {1, 0.5f}, false, false, parent);
    // The parent scales the local (1, 0) to (2, 0), turns it to (0, 2) and shifts it to (10, 2).
    // The 1×0.5 box grows to 2×1 and then stands on end as 1×2.
    ExpectBounds(o->GetComponent<BoxCollider2D>()->bounds(), {10, 2}, {1, 2});
    const Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 10, EPS);
    EXPECT_NEAR(p.y, 2, EPS);
}

TEST_F(PhysicsTest, OverlapBoxFindsCollidersOnTheMaskInSerialOrder) {
    GameObject* a = Box("A", 0, 0);
    GameObject* b = Box("B", 1.2f, 0, {1, 1}, true, true);
    GameObject* c = Box("C", 5, 0);
    b->layer = 4;
    Steps(1);
    // The query spans x 0.1 to 1.1, so it meets A (up to 0.5) and B (from 0.7) but not C (from
    // 4.5). A comes first, as it was created first.
    auto all = world.OverlapBox({{0.6f, 0}, {1, 1}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject(), a);
    EXPECT_EQ(all[1]->gameObject(), b);
    EXPECT_EQ(world.OverlapBox({{0.6f, 0}, {1, 1}}, LayerBit(0)).size(), 1u);
    // B is a trigger, so only A is left. The flag must be set back, since the queries below look
    // for B.
    world.queriesHitTriggers = false;
    EXPECT_EQ(world.OverlapBox({{0.6f, 0}, {1, 1}}).size(), 1u);
    world.queriesHitTriggers = true;
    // A body is tested where it is now, also before the next physics step: after a small move
    // (within its broadphase margin) at once, after a jump once it is synced.
    std::vector<Collider2D*> out;
    b->transform().localPosition = {1.25f, 0, 0};
    // B now ends at 1.75 and the query covers 1.73 to 1.75. At its old place B ended at 1.7, so
    // only a test against the current position finds it.
    EXPECT_EQ(world.OverlapBox({{1.74f, 0}, {0.02f, 0.02f}}, ALL_LAYERS, out), 1);
    b->transform().localPosition = {5, 3, 0};
    // This jump goes far beyond the margin, so the collider has to be synced before a query
    // without a step in between can find it.
    world.SyncCollider(*b->GetComponent<BoxCollider2D>());
    EXPECT_EQ(world.OverlapBox({{5, 3}, {0.5f, 0.5f}}, ALL_LAYERS, out), 1);
    EXPECT_EQ(out[0]->gameObject(), b);
    // A disabled collider is not found.
    c->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // B stands at y = 3 by now, so C was the only collider here, and it drops out without another
    // step.
    EXPECT_TRUE(world.OverlapBox({{5, 0}, {1, 1}}).empty());
}

TEST_F(PhysicsTest, ABodyMovedSinceTheStepIsFoundWithinItsMargin) {
    // The broadphase cells are 2 units wide; a body is filed with a margin of 0.25 around it, so
    // one that moved less than that since the last step is found also in a cell it just entered.
    GameObject* body = Box("Platform", 1.35f, 0, {1, 1}, true, false);  // 0.85 .. 1.85
    Steps(1);
    body->transform().localPosition = {1.55f, 0, 0};  // 1.05 .. 2.05: into the next cell
    // The query covers 2.01 to 2.04. The body ended at 1.85 when it was filed, and with the margin
    // at 2.10, which reaches into this cell; its present edge at 2.05 makes the overlap.
    EXPECT_EQ(world.OverlapBox({{2.025f, 0}, {0.03f, 0.03f}}).size(), 1u);
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitWithPointNormalAndDistance) {
    Box("Near", 3, 0, {1, 2});
    Box("Far", 6, 0, {1, 2});
    GameObject* floor = Box("Floor", 0, -3, {20, 1});
    floor->layer = 2;
    Steps(1);
    // The direction is not of unit length, yet the distance comes back in world units: the near
    // face is at 3 - 0.5 = 2.5.
    RaycastHit2D hit = world.Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 2.5f, EPS);
    EXPECT_NEAR(hit.point.x, 2.5f, EPS);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 2.4f));  // too short
    // The mask leaves only the floor, whose top is at -3 + 0.5 = -2.5. The normal points back
    // against the ray.
    hit = world.Raycast({0, 0}, {0, -1}, 100, LayerBit(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), floor);
    EXPECT_NEAR(hit.distance, 2.5f, EPS);
    EXPECT_EQ(hit.normal, (Vec2{0, 1}));
    EXPECT_FALSE(world.Raycast({0, 0}, {0, -1}, 100, LayerBit(3)));
    // From inside a collider that collider is not hit; the next one is.
    hit = world.Raycast({3, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Far");
    // Measured from the origin inside Near: Far's left face at 5.5 less 3.
    EXPECT_NEAR(hit.distance, 2.5f, EPS);
}

TEST_F(PhysicsTest, IsTouchingAnswersFromTheLastStep) {
    GameObject* a = Box("A", 0, 0, {1, 1}, true, true);
    GameObject* b = Box("B", 0.5f, 0);
    auto* ca = a->GetComponent<BoxCollider2D>();
    auto* cb = b->GetComponent<BoxCollider2D>();
    // The boxes already overlap, but no step has recorded the pair yet.
    EXPECT_FALSE(world.IsTouching(*ca, *cb));
    Steps(1);
    // The arguments are swapped on purpose: the answer does not depend on their order, and the
    // pair counts as one contact.
    EXPECT_TRUE(world.IsTouching(*cb, *ca));
    EXPECT_EQ(world.ContactCount(), 1);
    EXPECT_EQ(world.ColliderCount(), 2);
}

TEST(PhysicsComponentsTest, RegistersTheStoredFields) {
    // A registry of its own keeps this test independent of what the global one already holds.
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"BoxCollider2D", "Rigidbody2D", "CharacterController2D"}) {
        EXPECT_TRUE(registry.Contains(name)) << name;
    }
    const auto* box = registry.Find("BoxCollider2D");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->FindField("offset"), nullptr);
    EXPECT_NE(box->FindField("size"), nullptr);
    EXPECT_NE(box->FindField("isTrigger"), nullptr);
    EXPECT_NE(registry.Find("Rigidbody2D")->FindField("isKinematic"), nullptr);
    // A second registration in the same registry throws, which is why the next test looks before
    // it registers globally.
    EXPECT_THROW(RegisterPhysicsComponents(registry), std::logic_error);
}

TEST_F(PhysicsTest, AStoredTreeBuildsCollidersBodiesAndMovers) {
    // The global registry outlives a single test, so another may have filled it already.
    if (!ComponentRegistry::Global().Contains("BoxCollider2D"))
        RegisterPhysicsComponents(ComponentRegistry::Global());
    GameObject* o = PrefabLoader::BuildFromText(R"({"name": "Hero", "position": [1, 2, 0], "children": [],
        "components": [
          {"type": "BoxCollider2D", "fields": {"offset": [0, 0.5], "size": [0.8, 1.6], "isTrigger": true}},
          {"type": "Rigidbody2D", "fields": {"isKinematic": true}},
          {"type": "CharacterController2D", "enabled": false, "fields": {"platformMask": -1, "skinWidth": 0.03}}]})",
                                                "test");
    ASSERT_NE(o, nullptr);
    auto* c = o->GetComponent<BoxCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger);
    // The stored position (1, 2) plus the offset (0, 0.5); with no scale stored, the size stays as
    // written.
    ExpectBounds(c->bounds(), {1, 2.5f}, {0.8f, 1.6f});
    auto* m = o->GetComponent<CharacterController2D>();
    ASSERT_NE(m, nullptr);
    // The stored -1 has every bit set and reads back as the mask of all layers.
    EXPECT_EQ(m->platformMask, ALL_LAYERS);
    EXPECT_FLOAT_EQ(m->skinWidth, 0.03f);
    // The switch is stored beside the fields, not among them; a component that is off is still
    // built and keeps its values.
    EXPECT_FALSE(m->enabled());
    // No step has run: the collider joined the fixture's world as the tree was built.
    EXPECT_EQ(world.ColliderCount(), 1);
}
