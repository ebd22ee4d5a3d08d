#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {
namespace {

PhysicsWorld* gCurrent = nullptr;

// Each collider reaches this far beyond its bounds for contacts (world units), as Unity's default
// contact offset: two colliders touch while their gap is below twice this. Boxes that a character
// mover stops flush against each other are thus in contact.
constexpr float CONTACT_OFFSET = 0.01f;
constexpr float CONTACT_GAP = 2 * CONTACT_OFFSET;
// The longest ray a Raycast follows (world units), for an infinite distance.
constexpr float MAX_RAY_DISTANCE = 1.0e6f;

b2AABB ToAABB(const Bounds& b, float grow = 0) {
    b2AABB a;
    const Vec2 mn = b.Min(), mx = b.Max();
    a.lowerBound.Set(mn.x - grow, mn.y - grow);
    a.upperBound.Set(mx.x + grow, mx.y + grow);
    return a;
}

bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.size == b.size; }

// Overlapping, or apart by less than gap on each axis.
bool Near(const Bounds& a, const Bounds& b, float gap) {
    return std::abs(a.center.x - b.center.x) < (a.size.x + b.size.x) * 0.5f + gap &&
           std::abs(a.center.y - b.center.y) < (a.size.y + b.size.y) * 0.5f + gap;
}

// Overlapping or touching (the inclusive test, for queries of the mover).
bool OverlapsOrTouches(const Bounds& a, const Bounds& b) {
    return std::abs(a.center.x - b.center.x) <= (a.size.x + b.size.x) * 0.5f &&
           std::abs(a.center.y - b.center.y) <= (a.size.y + b.size.y) * 0.5f;
}

using Serial = unsigned long long;

enum class ContactKind { Enter, Stay };

}  // namespace

struct PhysicsWorld::Impl {
    struct Entry {
        Collider2D* collider = nullptr;  // nullptr: a free slot
        Serial serial = 0;
        GameObject* object = nullptr;
        int proxy = -1;  // in the tree; -1 while pending
        Bounds bounds;   // as last read
        Weak<Rigidbody2D> body;
        const Rigidbody2D* bodyId = nullptr;  // identity of the body, for "same body" only
        int dynIndex = -1;                   // index in dynamic, -1 for a static collider
        int layer = 0;
        bool pending = true;  // bounds not read yet, not in the tree
        bool query = false;   // in queryList
    };
    // A contact between the colliders in slots a and b, sa < sb. toldA/toldB: the Enter went to
    // that side, so it is owed an Exit.
    struct Contact {
        Serial sa = 0, sb = 0;
        int a = -1, b = -1;                       // slots; valid while both stay registered
        Collider2D* ca = nullptr, *cb = nullptr;  // in memory for the whole step
        bool toldA = false, toldB = false;
    };
    static bool Less(const Contact& x, const Contact& y) { return x.sa < y.sa || (x.sa == y.sa && x.sb < y.sb); }
    static bool Same(const Contact& x, const Contact& y) { return x.sa == y.sa && x.sb == y.sb; }

    b2DynamicTree tree;
    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    std::vector<int> dynamic;      // slots of colliders with a body
    std::vector<int> pendingList;  // slots whose bounds are read at the next step
    std::vector<int> queryList;    // slots that look for new contacts at the next step
    std::vector<Contact> contacts; // sorted by (sa, sb)
    std::vector<Contact> kept, found, merged, exits, enters, stays;
    std::vector<Weak<Rigidbody2D>> newBodies;
    std::vector<int> candidates;
    LayerMask collide[LAYER_COUNT];
    int registered = 0;
    bool stepping = false;
    unsigned long long contactsVersion = 0;  // changes whenever contacts lose an element outside a step

    Impl() {
        std::fill(std::begin(collide), std::end(collide), ALL_LAYERS);
        entries.reserve(256);
    }

    static int LayerOf(const Entry& e) {
        const int l = e.object->layer;
        return l >= 0 && l < LAYER_COUNT ? l : 0;
    }

    bool LayersCollide(int la, int lb) const { return (collide[la] & LayerBit(lb)) != 0; }

    // The collider's bounds now: bodies move at any time, static colliders are where last read.
    Bounds CurrentBounds(const Entry& e) const {
        return (e.pending || e.dynIndex >= 0) ? e.collider->bounds() : e.bounds;
    }

    void MarkQuery(int slot) {
        Entry& e = entries[static_cast<size_t>(slot)];
        if (e.query) return;
        e.query = true;
        queryList.push_back(slot);
    }

    void SetDynamic(int slot, bool dyn) {
        Entry& e = entries[static_cast<size_t>(slot)];
        if (dyn && e.dynIndex < 0) {
            e.dynIndex = static_cast<int>(dynamic.size());
            dynamic.push_back(slot);
        } else if (!dyn && e.dynIndex >= 0) {
            const int last = dynamic.back();
            dynamic[static_cast<size_t>(e.dynIndex)] = last;
            entries[static_cast<size_t>(last)].dynIndex = e.dynIndex;
            dynamic.pop_back();
            e.dynIndex = -1;
        }
    }

    void ResolveBody(int slot) {
        Entry& e = entries[static_cast<size_t>(slot)];
        Rigidbody2D* rb = e.collider->attachedRigidbody();
        e.body = rb;
        e.bodyId = rb;
        SetDynamic(slot, rb != nullptr);
    }

    // Reads the bounds again and moves the proxy when they changed; true when they changed.
    bool Refresh(int slot) {
        Entry& e = entries[static_cast<size_t>(slot)];
        const Bounds nb = e.collider->bounds();
        if (SameBounds(nb, e.bounds)) return false;
        const Vec2 d = nb.center - e.bounds.center;
        e.bounds = nb;
        b2Vec2 displacement;
        displacement.Set(d.x, d.y);
        tree.MoveProxy(e.proxy, ToAABB(nb), displacement);
        return true;
    }

    void InsertPending() {
        for (int slot : pendingList) {
            Entry& e = entries[static_cast<size_t>(slot)];
            if (!e.collider || !e.pending) continue;
            e.bounds = e.collider->bounds();
            e.proxy = tree.CreateProxy(ToAABB(e.bounds), reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)));
            e.pending = false;
            MarkQuery(slot);
        }
        pendingList.clear();
    }

    void ProcessNewBodies(const PhysicsWorld* owner) {
        if (newBodies.empty()) return;
        std::vector<Weak<Rigidbody2D>> bodies;
        bodies.swap(newBodies);
        for (auto& w : bodies) {
            Rigidbody2D* rb = w.Get();
            if (!rb || !rb->IsAlive() || !rb->gameObject()) continue;
            for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(true)) {
                if (c->slot_ < 0 || c->world_ != owner) continue;
                ResolveBody(c->slot_);
                MarkQuery(c->slot_);
            }
        }
    }

    // Whether two registered colliders may be in contact (all but their distance).
    bool PairAllowed(const Entry& a, const Entry& b) const {
        if (a.object == b.object) return false;
        const bool bodyA = a.dynIndex >= 0, bodyB = b.dynIndex >= 0;
        if (!bodyA && !bodyB) return false;
        if (bodyA && bodyB && a.bodyId == b.bodyId) return false;
        if (!LayersCollide(LayerOf(a), LayerOf(b))) return false;
        return a.collider->IsAlive() && b.collider->IsAlive();
    }

    Contact MakeContact(int slotA, int slotB) const {
        const Entry& a = entries[static_cast<size_t>(slotA)];
        const Entry& b = entries[static_cast<size_t>(slotB)];
        Contact c;
        if (a.serial < b.serial) {
            c.sa = a.serial, c.sb = b.serial, c.a = slotA, c.b = slotB, c.ca = a.collider, c.cb = b.collider;
        } else {
            c.sa = b.serial, c.sb = a.serial, c.a = slotB, c.b = slotA, c.ca = b.collider, c.cb = a.collider;
        }
        return c;
    }

    Contact* FindContact(Serial sa, Serial sb) {
        Contact key;
        key.sa = sa;
        key.sb = sb;
        auto it = std::lower_bound(contacts.begin(), contacts.end(), key, Less);
        return (it != contacts.end() && Same(*it, key)) ? &*it : nullptr;
    }
    bool HasContact(const Contact& c) const {
        return std::binary_search(contacts.begin(), contacts.end(), c, Less);
    }

    template <typename F>
    void ForEachCandidate(const b2AABB& box, F&& f) const {
        struct Callback {
            F* fn;
            const b2DynamicTree* tree;
            bool QueryCallback(int32 proxy) {
                (*fn)(static_cast<int>(reinterpret_cast<std::intptr_t>(tree->GetUserData(proxy))));
                return true;
            }
        } cb{&f, &tree};
        tree.Query(&cb, box);
        for (int slot : pendingList) {
            const Entry& e = entries[static_cast<size_t>(slot)];
            if (e.collider && e.pending) f(slot);
        }
    }

    // Calls the callback of kind (0 Enter, 1 Stay, 2 Exit) on every alive behaviour of self's
    // object but the colliders, in component order, while stillValid() holds.
    template <typename Valid>
    static void Tell(Collider2D& self, Collider2D& other, int kind, const Valid& stillValid) {
        GameObject* o = self.gameObject();
        if (!o) return;
        Runtime& rt = o->runtime();
        const size_t count = o->components().size();
        for (size_t i = 0; i < count && i < o->components().size(); ++i) {
            Component* comp = o->components()[i].get();
            if (!comp->IsAlive()) continue;
            auto* b = dynamic_cast<Behaviour*>(comp);
            if (!b || dynamic_cast<Collider2D*>(b)) continue;
            if (!stillValid()) return;
            switch (kind) {
                case 0: rt.Guard(*b, "OnTriggerEnter2D", [b, &other] { b->OnTriggerEnter2D(other); }); break;
                case 1: rt.Guard(*b, "OnTriggerStay2D", [b, &other] { b->OnTriggerStay2D(other); }); break;
                default: rt.Guard(*b, "OnTriggerExit2D", [b, &other] { b->OnTriggerExit2D(other); }); break;
            }
        }
    }

    // An Exit goes to each side that was told the Enter. The colliders are still in memory (they
    // are freed only after their OnDisable, which unregisters them first).
    static void DeliverExit(const Contact& c) {
        auto always = [] { return true; };
        if (c.toldA) Tell(*c.ca, *c.cb, 2, always);
        if (c.toldB) Tell(*c.cb, *c.ca, 2, always);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    previous_ = gCurrent;
    gCurrent = this;
    if (!Runtime::HasCurrent()) return;
    for (auto& o : Runtime::Current().objects()) {
        if (!o->IsAlive() || !o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            auto* c = dynamic_cast<Collider2D*>(comp.get());
            if (c && !c->world_ && c->IsParticipating()) Register(*c);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        if (!e.collider) continue;
        e.collider->world_ = nullptr;
        e.collider->slot_ = -1;
    }
    if (gCurrent == this) gCurrent = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) Step();
}

void PhysicsWorld::Register(Collider2D& collider) {
    if (collider.world_) return;
    Impl& m = *impl_;
    int slot;
    if (!m.freeSlots.empty()) {
        slot = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        slot = static_cast<int>(m.entries.size());
        m.entries.emplace_back();
    }
    Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
    e = Impl::Entry{};
    e.collider = &collider;
    e.serial = collider.serial();
    e.object = collider.gameObject();
    e.layer = e.object ? e.object->layer : 0;
    collider.world_ = this;
    collider.slot_ = slot;
    m.ResolveBody(slot);
    m.pendingList.push_back(slot);
    ++m.registered;
}

void PhysicsWorld::Forget(Collider2D& collider) {
    Impl& m = *impl_;
    const int slot = collider.slot_;
    if (collider.world_ != this || slot < 0) return;
    Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
    if (e.proxy >= 0) m.tree.DestroyProxy(e.proxy);
    m.SetDynamic(slot, false);
    const Serial s = e.serial;
    const size_t before = m.contacts.size();
    std::erase_if(m.contacts, [s](const Impl::Contact& c) { return c.sa == s || c.sb == s; });
    if (m.contacts.size() != before) ++m.contactsVersion;
    e = Impl::Entry{};
    m.freeSlots.push_back(slot);
    collider.world_ = nullptr;
    collider.slot_ = -1;
    --m.registered;
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    Impl& m = *impl_;
    if (collider.world_ != this || collider.slot_ < 0) return;
    const Serial s = collider.serial();
    // The contacts that end, with their colliders, in pair order (contacts is sorted).
    std::vector<Impl::Contact> ending;
    for (const Impl::Contact& c : m.contacts) {
        if (c.sa == s || c.sb == s) ending.push_back(c);
    }
    Forget(collider);
    for (const Impl::Contact& c : ending) Impl::DeliverExit(c);
}

void PhysicsWorld::NoteBodyAdded(Rigidbody2D& body) { impl_->newBodies.emplace_back(&body); }

void PhysicsWorld::Step() {
    Impl& m = *impl_;
    if (m.stepping) return;
    m.stepping = true;

    m.InsertPending();
    m.ProcessNewBodies(this);

    // Bodies: read their bounds, move the proxies of those that moved.
    for (size_t i = 0; i < m.dynamic.size();) {
        const int slot = m.dynamic[i];
        Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
        Rigidbody2D* rb = e.body.Get();
        if (!rb || !rb->IsAlive()) {
            m.ResolveBody(slot);
            m.MarkQuery(slot);
            if (e.dynIndex < 0) continue;  // became static: dynamic[i] now holds another slot
        }
        if (e.object->layer != e.layer) {
            e.layer = e.object->layer;
            m.MarkQuery(slot);
        }
        if (m.Refresh(slot)) m.MarkQuery(slot);
        ++i;
    }

    // New contacts: the colliders that moved (or are new, or changed) look around themselves.
    m.found.clear();
    for (int slot : m.queryList) {
        Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
        e.query = false;
        if (!e.collider || e.pending) continue;
        const Bounds box = e.bounds;
        m.ForEachCandidate(ToAABB(box, CONTACT_GAP), [&](int other) {
            if (other == slot) return;
            const Impl::Entry& o = m.entries[static_cast<size_t>(other)];
            if (!m.PairAllowed(e, o) || !Near(box, o.bounds, CONTACT_GAP)) return;
            Impl::Contact c = m.MakeContact(slot, other);
            if (!m.HasContact(c)) m.found.push_back(c);
        });
    }
    m.queryList.clear();
    std::sort(m.found.begin(), m.found.end(), Impl::Less);
    m.found.erase(std::unique(m.found.begin(), m.found.end(), Impl::Same), m.found.end());

    // Old contacts: kept while near, held without a Stay while a side is destroyed but not yet
    // removed (its Exit comes with the removal), ended otherwise.
    m.kept.clear();
    m.exits.clear();
    m.stays.clear();
    for (const Impl::Contact& c : m.contacts) {
        const Impl::Entry& a = m.entries[static_cast<size_t>(c.a)];
        const Impl::Entry& b = m.entries[static_cast<size_t>(c.b)];
        if (!a.collider->IsAlive() || !b.collider->IsAlive()) {
            m.kept.push_back(c);
        } else if (m.PairAllowed(a, b) && Near(a.bounds, b.bounds, CONTACT_GAP)) {
            m.kept.push_back(c);
            m.stays.push_back(c);
        } else {
            m.exits.push_back(c);
        }
    }
    m.enters.swap(m.found);
    m.merged.clear();
    std::merge(m.kept.begin(), m.kept.end(), m.enters.begin(), m.enters.end(), std::back_inserter(m.merged), Impl::Less);
    m.contacts.swap(m.merged);

    // Delivery: Exits, then Enters, then Stays, each in pair order. Callbacks may change contacts
    // (a disable or deactivation ends the collider's contacts at once); Enters and Stays of a
    // contact that has ended meanwhile are skipped.
    for (const Impl::Contact& c : m.exits) Impl::DeliverExit(c);
    auto deliver = [&](const Impl::Contact& c, ContactKind kind) {
        Collider2D* ca = c.ca;
        Collider2D* cb = c.cb;
        const unsigned long long version = m.contactsVersion;
        auto valid = [&] {
            return ca->IsAlive() && cb->IsAlive() && (m.contactsVersion == version || m.FindContact(c.sa, c.sb));
        };
        for (int side = 0; side < 2; ++side) {
            Impl::Contact* live = m.FindContact(c.sa, c.sb);
            if (!live || !ca->IsAlive() || !cb->IsAlive()) return;
            if (kind == ContactKind::Enter) {
                (side == 0 ? live->toldA : live->toldB) = true;
            } else if (!(side == 0 ? live->toldA : live->toldB)) {
                continue;  // never told the Enter (it was cut short): no Stay either
            }
            Collider2D& self = side == 0 ? *ca : *cb;
            Collider2D& other = side == 0 ? *cb : *ca;
            Impl::Tell(self, other, kind == ContactKind::Enter ? 0 : 1, valid);
        }
    };
    for (const Impl::Contact& c : m.enters) deliver(c, ContactKind::Enter);
    for (const Impl::Contact& c : m.stays) deliver(c, ContactKind::Stay);

    m.stepping = false;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return;
    Impl& m = *impl_;
    if (ignore) {
        m.collide[layerA] &= ~LayerBit(layerB);
        m.collide[layerB] &= ~LayerBit(layerA);
    } else {
        m.collide[layerA] |= LayerBit(layerB);
        m.collide[layerB] |= LayerBit(layerA);
    }
    // Pairs that may touch again are found by their next look around.
    for (int slot : m.dynamic) m.MarkQuery(slot);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return false;
    return !impl_->LayersCollide(layerA, layerB);
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= LAYER_COUNT) return NO_LAYERS;
    return impl_->collide[layer];
}

int PhysicsWorld::OverlapBox(const Bounds& box, LayerMask layerMask, std::vector<Collider2D*>& results) const {
    const Impl& m = *impl_;
    results.clear();
    m.ForEachCandidate(ToAABB(box), [&](int slot) {
        const Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
        if (!MaskHasLayer(layerMask, Impl::LayerOf(e)) || !e.collider->IsAlive()) return;
        if (e.collider->isTrigger && !queriesHitTriggers) return;
        if (m.CurrentBounds(e).Overlaps(box)) results.push_back(e.collider);
    });
    std::sort(results.begin(), results.end(), [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
    results.erase(std::unique(results.begin(), results.end()), results.end());
    return static_cast<int>(results.size());
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(const Bounds& box, LayerMask layerMask) const {
    std::vector<Collider2D*> out;
    OverlapBox(box, layerMask, out);
    return out;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) const {
    RaycastHit2D best;
    const float len = direction.Length();
    if (!(len > 0) || !(distance > 0)) return best;
    if (!(distance < MAX_RAY_DISTANCE)) distance = MAX_RAY_DISTANCE;
    const Vec2 dir = direction / len;
    const Impl& m = *impl_;
    float bestT = distance;
    Serial bestSerial = std::numeric_limits<Serial>::max();

    // Slab test of the ray against one collider; updates best.
    auto test = [&](int slot) {
        const Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
        if (!MaskHasLayer(layerMask, Impl::LayerOf(e)) || !e.collider->IsAlive()) return;
        if (e.collider->isTrigger && !queriesHitTriggers) return;
        const Bounds b = m.CurrentBounds(e);
        const Vec2 mn = b.Min(), mx = b.Max();
        if (origin.x > mn.x && origin.x < mx.x && origin.y > mn.y && origin.y < mx.y) return;  // starts inside
        float tNear = 0, tFar = distance;
        Vec2 normal{0, 0};
        const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
        const float lo[2] = {mn.x, mn.y}, hi[2] = {mx.x, mx.y};
        for (int axis = 0; axis < 2; ++axis) {
            if (d[axis] == 0) {
                if (o[axis] < lo[axis] || o[axis] > hi[axis]) return;
                continue;
            }
            float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
            float sign = -1;  // entering through the low face: normal points to -axis
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > tNear) {
                tNear = t1;
                normal = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
            }
            tFar = std::min(tFar, t2);
            if (tNear > tFar) return;
        }
        if (normal == Vec2{0, 0}) {
            // The origin lies on the box's edge: the face it lies on.
            normal = std::abs(origin.x - mn.x) < 1e-6f ? Vec2{-1, 0}
                     : std::abs(origin.x - mx.x) < 1e-6f ? Vec2{1, 0}
                     : std::abs(origin.y - mn.y) < 1e-6f ? Vec2{0, -1}
                                                        : Vec2{0, 1};
        }
        if (!best.collider || tNear < bestT || (tNear == bestT && e.serial < bestSerial)) {
            bestT = tNear;
            bestSerial = e.serial;
            best.collider = e.collider;
            best.normal = normal;
        }
    };

    struct Callback {
        decltype(test)* fn;
        const b2DynamicTree* tree;
        float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
            (*fn)(static_cast<int>(reinterpret_cast<std::intptr_t>(tree->GetUserData(proxy))));
            return input.maxFraction;  // keep looking: the nearest is kept by test
        }
    } cb{&test, &m.tree};
    b2RayCastInput input;
    input.p1.Set(origin.x, origin.y);
    input.p2.Set(origin.x + dir.x * distance, origin.y + dir.y * distance);
    input.maxFraction = 1;
    m.tree.RayCast(&cb, input);
    for (int slot : m.pendingList) {
        const Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
        if (e.collider && e.pending) test(slot);
    }
    if (best.collider) {
        best.distance = bestT;
        best.point = origin + dir * bestT;
    }
    return best;
}

void PhysicsWorld::CollectSolids(const Bounds& region, LayerMask layerMask, const GameObject* exclude,
                                 std::vector<Bounds>& out) const {
    const Impl& m = *impl_;
    out.clear();
    m.ForEachCandidate(ToAABB(region), [&](int slot) {
        const Impl::Entry& e = m.entries[static_cast<size_t>(slot)];
        if (e.collider->isTrigger || !MaskHasLayer(layerMask, Impl::LayerOf(e)) || !e.collider->IsAlive()) return;
        if (exclude && (e.object == exclude || e.object->transform().IsChildOf(exclude->transform()))) return;
        const Bounds b = m.CurrentBounds(e);
        if (OverlapsOrTouches(b, region)) out.push_back(b);
    });
}

void PhysicsWorld::SyncTransforms() {
    Impl& m = *impl_;
    for (size_t slot = 0; slot < m.entries.size(); ++slot) {
        Impl::Entry& e = m.entries[slot];
        if (!e.collider || e.pending) continue;
        m.ResolveBody(static_cast<int>(slot));
        e.layer = e.object->layer;
        m.Refresh(static_cast<int>(slot));
        m.MarkQuery(static_cast<int>(slot));
    }
}

void PhysicsWorld::SyncCollider(Collider2D& collider) {
    Impl& m = *impl_;
    if (collider.world_ != this || collider.slot_ < 0) return;
    Impl::Entry& e = m.entries[static_cast<size_t>(collider.slot_)];
    if (e.pending) return;
    if (m.Refresh(collider.slot_)) m.MarkQuery(collider.slot_);
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    Serial sa = a.serial(), sb = b.serial();
    if (sa > sb) std::swap(sa, sb);
    Impl::Contact key;
    key.sa = sa;
    key.sb = sb;
    return impl_->HasContact(key);
}

int PhysicsWorld::ColliderCount() const { return impl_->registered; }

int PhysicsWorld::ContactCount() const { return static_cast<int>(impl_->contacts.size()); }

}  // namespace engine
