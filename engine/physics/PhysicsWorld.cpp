#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpatialGrid.hpp"

namespace engine {
namespace {

PhysicsWorld* gCurrent = nullptr;

// Each collider reaches this far beyond its bounds for contacts (world units), as Unity's default
// contact offset: two colliders touch while their gap is below twice this. Boxes that a character
// mover stops flush against each other are thus in contact.
constexpr float CONTACT_OFFSET = 0.01f;
constexpr float CONTACT_GAP = 2 * CONTACT_OFFSET;
// A body sits in the grid cells of its bounds grown by this much (world units), so that queries
// made between two steps still find a body that has moved less than this since (a platform that
// moved in Update before the character mover on it moves).
constexpr float BODY_MARGIN = 0.25f;
// A dormant body is woken when a collider that looks around comes this near its reach (world
// units): well before a body could cross it in a step, so the woken one looks around itself in time.
constexpr float DORMANT_MARGIN = 1.0f;
// Static colliders looked at again per step, round the table, to catch one that was moved without
// a body: it is read again (late by up to table size / this many frames) and a warning is logged.
constexpr int STATIC_SWEEP_PER_STEP = 16;
// The longest ray a Raycast follows (world units), for an infinite distance.
constexpr float MAX_RAY_DISTANCE = 1.0e6f;

Bounds Grown(const Bounds& b, float grow) {
    return {b.center, {b.size.x + 2 * grow, b.size.y + 2 * grow}};
}

bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.size == b.size;
}

// Overlapping, or apart by less than gap on each axis.
bool Near(const Bounds& a, const Bounds& b, float gap) {
    return std::abs(a.center.x - b.center.x) < (a.size.x + b.size.x) * 0.5f + gap &&
           std::abs(a.center.y - b.center.y) < (a.size.y + b.size.y) * 0.5f + gap;
}

// Whether outer covers the whole of inner.
bool Contains(const Bounds& outer, const Bounds& inner) {
    const Vec2 omin = outer.Min(), omax = outer.Max(), imin = inner.Min(), imax = inner.Max();
    return omin.x <= imin.x && omin.y <= imin.y && imax.x <= omax.x && imax.y <= omax.y;
}

// Overlapping or touching (the inclusive test, for queries of the mover).
bool OverlapsOrTouches(const Bounds& a, const Bounds& b) {
    return std::abs(a.center.x - b.center.x) <= (a.size.x + b.size.x) * 0.5f &&
           std::abs(a.center.y - b.center.y) <= (a.size.y + b.size.y) * 0.5f;
}

using Serial = unsigned long long;

// The three contact callbacks, in the order a frame delivers them: Exit, Enter, Stay.
enum class ContactKind { Enter, Stay, Exit };

}  // namespace

struct PhysicsWorld::Impl {
    struct Entry {
        Collider2D* collider = nullptr;  // nullptr: a free slot
        Serial serial = 0;
        // Unique per registration: a contact made before the collider left (and maybe came back
        // into the same slot) is stale once this differs from the one it was made with.
        std::uint32_t registration = 0;
        GameObject* object = nullptr;
        const Rigidbody2D* bodyId = nullptr;  // identity of the body, for "same body" only
        int dynIndex = -1;                    // index in dynamic, -1 for a static or resting one
        int layer = 0;
        bool pending = true;  // bounds not read yet, not in the grid
        bool query = false;   // in queryList
        bool warnedMoved = false;
        // Its object stands still (SetResting): a body that the step does not read again, whose
        // contacts with other still colliders are parked.
        bool resting = false;
        // Resting, and moving unseen within its reach until woken (SetDormant; see dormancies).
        bool dormant = false;
        // Destroy was called on the collider (or its object); it leaves at the frame's end. The
        // passes and queries go by this alone, without a look at the collider.
        bool going = false;
        // Its object's component version at which none of its behaviours had a stay step of its
        // own (~0: not known so): held contacts between two such need no Stay, and the pass can
        // tell without a look at either collider.
        unsigned long long deafAt = ~0ull;
    };
    // A contact between the colliders in slots a and b, sa < sb. toldA/toldB: the Enter went to
    // that side, so it is owed an Exit.
    struct Contact {
        Serial sa = 0, sb = 0;
        int a = -1, b = -1;                       // slots; valid while both stay registered
        std::uint32_t ra = 0, rb = 0;             // the slots' registrations it was made with
        Collider2D *ca = nullptr, *cb = nullptr;  // in memory for the whole step
        bool toldA = false, toldB = false;
        bool out = false;  // in parked: taken back into contacts, a stale line
    };
    static bool Less(const Contact& x, const Contact& y) {
        return x.sa < y.sa || (x.sa == y.sa && x.sb < y.sb);
    }
    static bool Same(const Contact& x, const Contact& y) { return x.sa == y.sa && x.sb == y.sb; }
    static bool DeafToStays(const Entry& e) { return e.deafAt == e.object->componentsVersion(); }

    SpatialGrid grid;
    std::vector<Entry> entries;
    std::vector<Bounds> boxes;             // per slot: the bounds as last read (apart, for the cache)
    // Per slot: the colliders it has touched, as (slot, registration), one line per contact begun.
    // Lines of ended contacts are left in place (a floor touched by thousands would otherwise pay
    // a search for each that leaves) and swept out once they outnumber the live ones.
    struct Partner {
        int slot = -1;
        std::uint32_t registration = 0;
        bool operator<(const Partner& o) const { return slot < o.slot; }
        bool operator==(const Partner& o) const { return slot == o.slot && registration == o.registration; }
    };
    std::vector<std::vector<Partner>> partners;
    std::vector<int> liveContactsOf;  // per slot: how many of its contacts are live
    std::vector<int> freeSlots;
    std::vector<int> dynamic;       // slots of colliders with a body
    std::vector<int> pendingList;   // slots whose bounds are read at the next step
    std::vector<int> queryList;     // slots that look for new contacts at the next step
    // Sorted by (sa, sb). The contacts of a collider that leaves stay here, stale, until the next
    // step's look at the held contacts drops them.
    std::vector<Contact> contacts;
    int staleContacts = 0;
    // Held contacts between two still colliders (static or resting) that neither side hears
    // stays of: nothing can end them until one side moves, wakes or goes, so the step does not
    // look at them. Sorted by (sa, sb); lines of colliders that left, or taken back, are stale.
    std::vector<Contact> parked;
    int staleParked = 0;
    std::vector<Contact> toPark;
    std::vector<Contact> found, kept, merged, exits, enters, stays;
    std::vector<Weak<Rigidbody2D>> newBodies;
    std::vector<const Rigidbody2D*> removedBodies;  // freed: only their addresses are compared
    std::unordered_multimap<const Rigidbody2D*, int> bodySlots;  // the colliders moving with a body
    struct Dormancy {
        Bounds reach;    // where its object may be while it sleeps
        Bounds wakeBox;  // reach grown by the margin: its box in the grid
        std::function<void()> wake;
        std::function<bool(const Collider2D&)> heeds;
    };
    std::unordered_map<int, Dormancy> dormancies;  // by slot
    std::vector<int> toWake;
    LayerMask collide[LAYER_COUNT];
    int registered = 0;
    std::uint32_t registrations = 0;
    bool stepping = false;
    size_t sweepCursor = 0;
    unsigned long long contactsVersion = 0;  // changes whenever contacts lose an element outside a step

    Impl() {
        std::fill(std::begin(collide), std::end(collide), ALL_LAYERS);
        entries.reserve(256);
    }

    Entry& At(int slot) { return entries[static_cast<size_t>(slot)]; }
    const Entry& At(int slot) const { return entries[static_cast<size_t>(slot)]; }
    const Bounds& BoxOf(int slot) const { return boxes[static_cast<size_t>(slot)]; }

    static int LayerOf(const Entry& e) {
        const int l = e.object->layer;
        return l >= 0 && l < LAYER_COUNT ? l : 0;
    }

    bool LayersCollide(int la, int lb) const { return (collide[la] & LayerBit(lb)) != 0; }

    // The collider's bounds now: bodies move at any time, static colliders are where last read.
    Bounds CurrentBounds(const Entry& e) const {
        return (e.pending || e.bodyId) ? e.collider->bounds()
                                              : boxes[static_cast<size_t>(&e - entries.data())];
    }

    void MarkQuery(int slot) {
        Entry& e = At(slot);
        if (e.query) return;
        e.query = true;
        queryList.push_back(slot);
    }

    // Files the slot under its body (nullptr: none), in dynamic and in bodySlots.
    void SetBody(int slot, const Rigidbody2D* body) {
        Entry& e = At(slot);
        if (e.bodyId == body) return;
        if (e.bodyId) {
            auto [first, last] = bodySlots.equal_range(e.bodyId);
            for (auto it = first; it != last; ++it) {
                if (it->second == slot) {
                    bodySlots.erase(it);
                    break;
                }
            }
        }
        e.bodyId = body;
        if (body) bodySlots.emplace(body, slot);
        FileMoving(slot);
    }

    // Puts the slot in dynamic, the list the step reads again, while it has a body that is not
    // resting; takes it out otherwise.
    void FileMoving(int slot) {
        Entry& e = At(slot);
        const bool moving = e.bodyId && !e.resting;
        if (moving && e.dynIndex < 0) {
            e.dynIndex = static_cast<int>(dynamic.size());
            dynamic.push_back(slot);
        } else if (!moving && e.dynIndex >= 0) {
            const int last = dynamic.back();
            dynamic[static_cast<size_t>(e.dynIndex)] = last;
            At(last).dynIndex = e.dynIndex;
            dynamic.pop_back();
            e.dynIndex = -1;
        }
    }

    // Looks up the collider's body again from the hierarchy.
    void ResolveBody(int slot) {
        Entry& e = At(slot);
        const bool was = e.bodyId != nullptr;
        SetBody(slot, e.collider->attachedRigidbody());
        if (was != (e.bodyId != nullptr) && !e.pending) grid.Update(slot, GridBox(slot));
    }

    // The box a collider occupies in the grid: its bounds, grown for a body; a dormant one's
    // wake box.
    Bounds GridBox(int slot) const {
        if (At(slot).dormant) return dormancies.at(slot).wakeBox;
        return At(slot).bodyId ? Grown(BoxOf(slot), BODY_MARGIN) : BoxOf(slot);
    }

    // What the collider in slot o (its box ob) means to the dormant one in slot d: nothing; a contact
    // that holds wherever the float has got to (a still collider that covers the whole reach,
    // such as a level's music area), found as any other; or a wake: a still one that the reach
    // meets (unless nobody on either side would hear of it), a moving one within the margin, or
    // another dormant one the reach meets.
    enum class Meeting { None, Contact, Wake };
    Meeting MeetDormant(int d, int slot, const Bounds& ob) const {
        const Dormancy& dormancy = dormancies.at(d);
        const Entry& o = At(slot);
        if (o.dormant) {
            return Near(dormancy.reach, dormancies.at(slot).reach, CONTACT_GAP) ? Meeting::Wake : Meeting::None;
        }
        if (!Still(o)) return Near(ob, dormancy.wakeBox, CONTACT_GAP) ? Meeting::Wake : Meeting::None;
        if (Contains(ob, dormancy.reach)) return Meeting::Contact;
        if (!Near(ob, dormancy.reach, CONTACT_GAP)) return Meeting::None;
        const bool unheard = dormancy.heeds && !dormancy.heeds(*o.collider) &&
                             ReceiversOf(*o.collider, *o.object).behaviours.empty();
        return unheard ? Meeting::None : Meeting::Wake;
    }

    // The dormant collider's own look around (when it falls dormant, is new or changed): its
    // lasting contacts are found; anything else it may meet wakes it, and it looks again awake.
    void LookAroundDormant(int slot) {
        const Entry& e = At(slot);
        bool wake = false;
        ForEachCandidate(Grown(dormancies.at(slot).reach, CONTACT_GAP), [&](int other) {
            const Entry& o = At(other);
            if (other == slot || o.pending || o.going || !PairAllowed(e, o)) return;
            switch (MeetDormant(slot, other, BoxOf(other))) {
                case Meeting::None: break;
                case Meeting::Contact: NoteFound(slot, other); break;
                case Meeting::Wake: wake = true; break;
            }
        });
        if (wake) WakeDormant(slot);
    }

    void NoteFound(int slotA, int slotB) {
        // Most pairs found are held contacts: the table says so without a look at the objects.
        const Contact c = MakeContact(slotA, slotB);
        if (!FindContact(c.sa, c.sb)) found.push_back(c);
    }

    // Ends the dormancy: the body is read at every step again, its object put in place by the
    // wake, its bounds read and its look around queued.
    void WakeDormant(int slot) {
        auto it = dormancies.find(slot);
        if (it == dormancies.end()) return;
        std::function<void()> wake = std::move(it->second.wake);
        dormancies.erase(it);
        Entry& e = At(slot);
        Collider2D* collider = e.collider;
        e.dormant = false;
        e.resting = false;
        FileMoving(slot);
        Unpark(slot);
        if (wake) wake();
        // The wake may have made colliders (the table moved) or ended this one.
        if (collider->slot_ != slot || At(slot).collider != collider) return;
        boxes[static_cast<size_t>(slot)] = collider->bounds();
        if (!At(slot).pending) grid.Update(slot, GridBox(slot));
        MarkQuery(slot);
    }
    void WakeQueued() {
        for (size_t i = 0; i < toWake.size(); ++i) WakeDormant(toWake[i]);
        toWake.clear();
    }

    // Reads the bounds again and moves the grid entry when they changed; true when they changed.
    bool Refresh(int slot) {
        const Bounds nb = At(slot).collider->bounds();
        Bounds& cached = boxes[static_cast<size_t>(slot)];
        if (SameBounds(nb, cached)) return false;
        cached = nb;
        grid.Update(slot, GridBox(slot));
        return true;
    }

    // Whether two registered colliders may be in contact: all but their distance and whether
    // they are still alive.
    bool PairAllowed(const Entry& a, const Entry& b) const {
        if (a.object == b.object) return false;
        const bool bodyA = a.bodyId != nullptr, bodyB = b.bodyId != nullptr;
        if (!bodyA && !bodyB) return false;
        if (bodyA && bodyB && a.bodyId == b.bodyId) return false;
        return LayersCollide(LayerOf(a), LayerOf(b));
    }

    Contact MakeContact(int slotA, int slotB) const {
        if (At(slotA).serial > At(slotB).serial) std::swap(slotA, slotB);
        const Entry& a = At(slotA);
        const Entry& b = At(slotB);
        Contact c;
        c.sa = a.serial, c.sb = b.serial, c.a = slotA, c.b = slotB;
        c.ra = a.registration, c.rb = b.registration;
        c.ca = a.collider, c.cb = b.collider;
        return c;
    }

    // Both colliders are still registered as they were when the contact was made.
    bool IsLive(const Contact& c) const {
        return At(c.a).collider && At(c.a).registration == c.ra && At(c.b).collider &&
               At(c.b).registration == c.rb;
    }

    // The live contact of the pair, or nullptr.
    Contact* FindContact(Serial sa, Serial sb) {
        Contact key;
        key.sa = sa;
        key.sb = sb;
        auto it = std::lower_bound(contacts.begin(), contacts.end(), key, Less);
        for (; it != contacts.end() && Same(*it, key); ++it) {
            // Without stale contacts (none left since the last step) the pair's one is live.
            if (staleContacts == 0 || IsLive(*it)) return &*it;
        }
        return FindParked(sa, sb);
    }
    Contact* FindParked(Serial sa, Serial sb) {
        if (parked.empty()) return nullptr;
        Contact key;
        key.sa = sa;
        key.sb = sb;
        auto it = std::lower_bound(parked.begin(), parked.end(), key, Less);
        for (; it != parked.end() && Same(*it, key); ++it) {
            if (!it->out && IsLive(*it)) return &*it;
        }
        return nullptr;
    }
    bool IsParked(const Contact* c) const {
        return !parked.empty() && c >= parked.data() && c < parked.data() + parked.size();
    }

    static bool Still(const Entry& e) { return !e.bodyId || e.resting; }

    // The slot's parked contacts go back among the held ones, which the next step looks at
    // (the slot moved, woke or changed).
    void Unpark(int slot) {
        if (parked.empty()) return;
        for (const Partner& p : partners[static_cast<size_t>(slot)]) {
            Contact* c = ContactWith(slot, p);
            if (!c || !IsParked(c)) continue;
            c->out = true;
            ++staleParked;
            Contact back = *c;
            back.out = false;
            contacts.insert(std::upper_bound(contacts.begin(), contacts.end(), back, Less), back);
        }
    }
    void UnparkAll() {
        if (parked.empty()) return;
        merged.clear();
        for (const Contact& c : parked) {
            if (!c.out && IsLive(c)) merged.push_back(c);
        }
        parked.clear();
        staleParked = 0;
        kept.clear();
        std::merge(contacts.begin(), contacts.end(), merged.begin(), merged.end(), std::back_inserter(kept), Less);
        contacts.swap(kept);
    }
    const Contact* FindContact(Serial sa, Serial sb) const {
        return const_cast<Impl*>(this)->FindContact(sa, sb);
    }

    // The live contact between the slot and the partner line, or nullptr.
    Contact* ContactWith(int slot, const Partner& p) {
        if (!At(p.slot).collider || At(p.slot).registration != p.registration) return nullptr;
        const Serial s = At(slot).serial, o = At(p.slot).serial;
        return FindContact(std::min(s, o), std::max(s, o));
    }

    // A contact of contacts has begun: each side notes the other (contacts must hold it already,
    // for the sweep).
    void AddPartners(const Contact& c) {
        AddPartner(c.a, {c.b, c.rb});
        AddPartner(c.b, {c.a, c.ra});
    }
    void AddPartner(int slot, Partner p) {
        std::vector<Partner>& list = partners[static_cast<size_t>(slot)];
        const int live = ++liveContactsOf[static_cast<size_t>(slot)];
        if (list.size() >= 2 * static_cast<size_t>(live) + 8) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
            std::erase_if(list, [&](const Partner& q) { return !ContactWith(slot, q); });
        }
        list.push_back(p);
    }
    void DropPartners(const Contact& c) {
        --liveContactsOf[static_cast<size_t>(c.a)];
        --liveContactsOf[static_cast<size_t>(c.b)];
    }

    // The collider's live contacts, in pair order.
    std::vector<Contact> ContactsOf(int slot) {
        std::vector<Contact> out;
        for (const Partner& p : partners[static_cast<size_t>(slot)]) {
            if (const Contact* c = ContactWith(slot, p)) out.push_back(*c);
        }
        std::sort(out.begin(), out.end(), Less);
        out.erase(std::unique(out.begin(), out.end(), Same), out.end());
        return out;
    }

    // f(slot) for every collider that may overlap or touch box: from the grid, and the pending.
    template <typename F>
    void ForEachCandidate(const Bounds& box, F&& f) const {
        grid.Query(box, f);
        for (int slot : pendingList) {
            const Entry& e = At(slot);
            if (e.collider && e.pending) f(slot);
        }
    }

    // --- The steps of PhysicsWorld::Step, in their order ---

    // Colliders enabled since the last step: their bounds are read and filed.
    void InsertPending() {
        for (int slot : pendingList) {
            Entry& e = At(slot);
            if (!e.collider || !e.pending) continue;
            boxes[static_cast<size_t>(slot)] = e.collider->bounds();
            grid.Insert(slot, GridBox(slot));
            e.pending = false;
            MarkQuery(slot);
        }
        pendingList.clear();
    }

    // Bodies added or removed since the last step: the colliders that moved with a removed one,
    // and every collider at or below a new one, look up their body again.
    void ResolveChangedBodies(const PhysicsWorld* owner) {
        std::vector<int> slots;
        for (const Rigidbody2D* gone : removedBodies) {
            // Looked up again from the hierarchy, which is right also when the address of a
            // removed body has been taken by a new one.
            auto [first, last] = bodySlots.equal_range(gone);
            for (auto it = first; it != last; ++it) slots.push_back(it->second);
        }
        removedBodies.clear();
        for (int slot : slots) {
            ResolveBody(slot);
            MarkQuery(slot);
        }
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

    // Bodies: read their bounds and layer, refile and look around those that changed.
    void RefreshBodies() {
        for (int slot : dynamic) {
            Entry& e = At(slot);
            if (e.object->layer != e.layer) {
                e.layer = e.object->layer;
                MarkQuery(slot);
            }
            if (Refresh(slot)) MarkQuery(slot);
        }
    }

    // A few still colliders: one that moved without a body is read again, with a warning; one
    // whose layer changed looks around again and takes its parked contacts back.
    void SweepStatics() {
        for (int k = 0; k < STATIC_SWEEP_PER_STEP && !entries.empty(); ++k) {
            if (sweepCursor >= entries.size()) sweepCursor = 0;
            const int slot = static_cast<int>(sweepCursor++);
            Entry& e = At(slot);
            if (!e.collider || e.pending || e.dynIndex >= 0) continue;
            // A dormant one is where its wake will put it, whatever its bounds say meanwhile.
            const bool moved = !e.dormant && Refresh(slot);
            if (e.object->layer != e.layer) {  // read after the bounds: the same object, in cache
                e.layer = e.object->layer;
                MarkQuery(slot);
                Unpark(slot);
            }
            if (!moved) continue;
            MarkQuery(slot);
            Unpark(slot);
            if (e.resting) {
                // Moved after all: read at every step again.
                e.resting = false;
                FileMoving(slot);
                continue;
            }
            if (!e.warnedMoved) {
                e.warnedMoved = true;
                Log::Warning("Physics: the collider on \"" + e.object->name +
                             "\" moved without a Rigidbody2D; give it one (or call SyncTransforms) so "
                             "its contacts follow it");
            }
        }
    }

    // New contacts into found (sorted, once each): the colliders that moved (or are new, or
    // changed) look around themselves. A dormant collider met on the way is woken after the look
    // (which the wake may not disturb) and looks around itself later in the same list.
    void FindNewContacts() {
        found.clear();
        // Index loop: a woken collider joins the list.
        for (size_t i = 0; i < queryList.size(); ++i) {
            const int slot = queryList[i];
            Entry& e = At(slot);
            e.query = false;
            if (!e.collider || e.pending || e.going) continue;
            if (e.dormant) {
                LookAroundDormant(slot);
                continue;
            }
            const Bounds box = BoxOf(slot);
            ForEachCandidate(Grown(box, CONTACT_GAP), [&](int other) {
                if (other == slot) return;
                const Entry& o = At(other);
                if (o.dormant) {
                    if (o.going || !PairAllowed(e, o)) return;
                    switch (MeetDormant(other, slot, box)) {
                        case Meeting::None: break;
                        case Meeting::Contact: NoteFound(slot, other); break;
                        case Meeting::Wake: toWake.push_back(other); break;
                    }
                    return;
                }
                if (!Near(box, BoxOf(other), CONTACT_GAP)) return;
                if (o.pending || o.going || !PairAllowed(e, o)) return;
                NoteFound(slot, other);
            });
            WakeQueued();
        }
        queryList.clear();
        std::sort(found.begin(), found.end(), Less);
        found.erase(std::unique(found.begin(), found.end(), Same), found.end());
    }

    // Held contacts: kept while near (queued for a Stay when a side hears stays), held without a
    // Stay while a side is destroyed but not yet removed (its Exit comes with the removal), ended
    // otherwise; stale ones dropped. Then the found ones join: contacts holds this frame's set.
    void SortHeldContacts() {
        kept.clear();
        exits.clear();
        stays.clear();
        for (const Contact& c : contacts) {
            if (!IsLive(c)) continue;
            const Entry& a = At(c.a);
            const Entry& b = At(c.b);
            if (a.going || b.going) {
                kept.push_back(c);
            } else if (Near(BoxOf(c.a), BoxOf(c.b), CONTACT_GAP) && PairAllowed(a, b)) {
                const bool deaf = DeafToStays(a) && DeafToStays(b);
                if (deaf && Still(a) && Still(b)) {
                    toPark.push_back(c);
                    continue;
                }
                kept.push_back(c);
                if (!deaf) stays.push_back(c);
            } else {
                exits.push_back(c);
                DropPartners(c);
            }
        }
        staleContacts = 0;
        ParkHeld();
        enters.swap(found);
        merged.clear();
        std::merge(kept.begin(), kept.end(), enters.begin(), enters.end(), std::back_inserter(merged), Less);
        contacts.swap(merged);
        for (const Contact& c : enters) AddPartners(c);
    }

    // The held contacts found still on both sides join parked; its stale lines are swept out
    // once they are the greater part.
    void ParkHeld() {
        if (2 * staleParked > static_cast<int>(parked.size()) + 64) {
            std::erase_if(parked, [&](const Contact& c) { return c.out || !IsLive(c); });
            staleParked = 0;
        }
        if (toPark.empty()) return;
        merged.clear();
        std::merge(parked.begin(), parked.end(), toPark.begin(), toPark.end(), std::back_inserter(merged), Less);
        parked.swap(merged);
        toPark.clear();
    }

    // Whether a contact of this step still holds while its callbacks run: nothing ended contacts
    // since the step's delivery began (version), or it is still there; and neither side is going.
    bool Holds(const Contact& c, unsigned long long version) {
        if (contactsVersion != version && !FindContact(c.sa, c.sb)) return false;
        return !At(c.a).going && !At(c.b).going;
    }

    // Exits, then Enters, then Stays, each in pair order. Callbacks may change contacts (a
    // disable or deactivation ends the collider's contacts at once); Enters and Stays of a
    // contact that has ended meanwhile are skipped.
    void Deliver() {
        const unsigned long long version = contactsVersion;  // before any callback of this step
        for (const Contact& c : exits) DeliverExit(c);
        for (const Contact& c : enters) DeliverEnter(c, version);
        for (const Contact& c : stays) DeliverStay(c, version);
    }

    void DeliverEnter(const Contact& c, unsigned long long version) {
        auto valid = [&] { return Holds(c, version); };
        for (int side = 0; side < 2; ++side) {
            if (!Holds(c, version)) return;
            Contact* live = FindContact(c.sa, c.sb);
            if (!live) return;
            (side == 0 ? live->toldA : live->toldB) = true;
            Tell(side == 0 ? *c.ca : *c.cb, side == 0 ? *c.cb : *c.ca, ContactKind::Enter, valid);
        }
    }

    void DeliverStay(const Contact& c, unsigned long long version) {
        auto valid = [&] { return Holds(c, version); };
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? c.toldA : c.toldB)) continue;  // never told the Enter (cut short): no Stay
            const int slot = side == 0 ? c.a : c.b;
            if (!valid()) return;
            Entry& self = At(slot);
            if (DeafToStays(self)) continue;
            const unsigned long long heardAt = Tell(*self.collider, side == 0 ? *c.cb : *c.ca, ContactKind::Stay, valid);
            // The callbacks may have moved the table (a collider made): look the entry up again.
            if (heardAt != ~0ull && At(slot).collider == self.collider) At(slot).deafAt = heardAt;
        }
    }

    // An Exit goes to each side that was told the Enter. The colliders are still in memory (they
    // are freed only after their OnDisable, which unregisters them first).
    static void DeliverExit(const Contact& c) {
        auto always = [] { return true; };
        if (c.toldA) Tell(*c.ca, *c.cb, ContactKind::Exit, always);
        if (c.toldB) Tell(*c.cb, *c.ca, ContactKind::Exit, always);
    }

    // The behaviours of self's object but the colliders, in component order: the cached list
    // while the object's components are the same ones, else a fresh one. Components are only
    // appended between removals, so a list made again during a callback keeps the old one as
    // its beginning.
    static Collider2D::Receivers& ReceiversOf(Collider2D& self, GameObject& o) {
        Collider2D::Receivers& cached = self.receivers_;
        if (cached.version != o.componentsVersion()) {
            cached.version = o.componentsVersion();
            cached.behaviours.clear();
            for (const auto& comp : o.components()) {
                auto* b = dynamic_cast<Behaviour*>(comp.get());
                if (b && !dynamic_cast<Collider2D*>(b)) cached.behaviours.push_back(b);
            }
        }
        return cached;
    }

    // Calls the callback of kind on every alive behaviour of self's object but the colliders, in
    // component order, while stillValid() holds. Behaviours added by a callback hear from the next
    // contact on. The behaviours stay in memory for the whole step (components are freed only in
    // the end-of-frame removal, after their OnDisable). For a Stay, returns the object's component
    // version when none of them has a stay step of its own (so later stays need not come while the
    // components stay the same), else ~0.
    template <typename Valid>
    static unsigned long long Tell(Collider2D& self, Collider2D& other, ContactKind kind, const Valid& stillValid) {
        GameObject* o = self.gameObject();
        if (!o) return ~0ull;
        Runtime& rt = o->runtime();
        Collider2D::Receivers& receivers = ReceiversOf(self, *o);
        const unsigned long long version = receivers.version;
        const size_t count = receivers.behaviours.size();
        bool heard = false;
        for (size_t i = 0; i < count; ++i) {
            // Read again each time: a callback may have made the list again (same beginning).
            Behaviour* b = self.receivers_.behaviours[i];
            if (kind == ContactKind::Stay && !b->hearsTriggerStays_) continue;
            heard = true;
            if (!b->IsAlive()) continue;
            if (!stillValid()) return ~0ull;
            switch (kind) {
                case ContactKind::Enter:
                    rt.Guard(*b, "OnTriggerEnter2D", [b, &other] { b->OnTriggerEnter2D(other); });
                    break;
                case ContactKind::Stay:
                    rt.Guard(*b, "OnTriggerStay2D", [b, &other] { b->OnTriggerStay2D(other); });
                    break;
                case ContactKind::Exit:
                    rt.Guard(*b, "OnTriggerExit2D", [b, &other] { b->OnTriggerExit2D(other); });
                    break;
            }
        }
        // Every one has shown its OnTriggerStay2D to be the base one.
        if (kind == ContactKind::Stay && !heard && self.receivers_.version == version) return version;
        return ~0ull;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    previous_ = gCurrent;
    gCurrent = this;
    if (!Runtime::HasCurrent()) return;
    for (GameObject* o : Runtime::Current().objects()) {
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

PhysicsWorld* PhysicsWorld::Current() {
    return gCurrent;
}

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
        m.boxes.emplace_back();
        m.partners.emplace_back();
        m.liveContactsOf.push_back(0);
    }
    Impl::Entry& e = m.At(slot);
    e = Impl::Entry{};
    e.collider = &collider;
    e.serial = collider.serial();
    e.registration = ++m.registrations;
    e.object = collider.gameObject();
    e.layer = e.object ? e.object->layer : 0;
    e.going = !collider.IsAlive();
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
    m.grid.Remove(slot);
    m.dormancies.erase(slot);
    m.At(slot).dormant = false;
    m.SetBody(slot, nullptr);
    // Its contacts go stale here; the sorted table drops them at the next step.
    const std::vector<Impl::Contact> ending = m.ContactsOf(slot);
    int parkedEnding = 0;
    for (const Impl::Contact& c : ending) {
        m.DropPartners(c);
        if (m.IsParked(m.FindParked(c.sa, c.sb))) ++parkedEnding;
    }
    if (!ending.empty()) {
        m.staleContacts += static_cast<int>(ending.size()) - parkedEnding;
        m.staleParked += parkedEnding;
        ++m.contactsVersion;
    }
    m.partners[static_cast<size_t>(slot)].clear();
    m.At(slot) = Impl::Entry{};
    m.freeSlots.push_back(slot);
    collider.world_ = nullptr;
    collider.slot_ = -1;
    --m.registered;
}

void PhysicsWorld::NoteGoing(const Collider2D& collider) {
    if (collider.world_ != this || collider.slot_ < 0) return;
    impl_->At(collider.slot_).going = true;
}

void PhysicsWorld::NoteListenerAdded(const Collider2D& collider) {
    if (collider.world_ == this && collider.slot_ >= 0) impl_->Unpark(collider.slot_);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    Impl& m = *impl_;
    if (collider.world_ != this || collider.slot_ < 0) return;
    const std::vector<Impl::Contact> ending = m.ContactsOf(collider.slot_);
    Forget(collider);
    for (const Impl::Contact& c : ending) Impl::DeliverExit(c);
}

void PhysicsWorld::NoteBodyAdded(Rigidbody2D& body) {
    impl_->newBodies.emplace_back(&body);
}

void PhysicsWorld::NoteBodyRemoved(const Rigidbody2D& body) {
    impl_->removedBodies.push_back(&body);
}

void PhysicsWorld::Step() {
    Impl& m = *impl_;
    if (m.stepping) return;
    m.stepping = true;
    m.InsertPending();
    m.ResolveChangedBodies(this);
    m.RefreshBodies();
    m.SweepStatics();
    m.FindNewContacts();
    m.SortHeldContacts();
    m.Deliver();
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
    // Pairs that may touch again are found by their next look around; parked ones that may no
    // longer touch are looked at by the next step.
    m.UnparkAll();
    for (int slot : m.dynamic) m.MarkQuery(slot);
    for (const auto& [slot, dormancy] : m.dormancies) m.MarkQuery(slot);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return false;
    return !impl_->LayersCollide(layerA, layerB);
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= LAYER_COUNT) return NO_LAYERS;
    return impl_->collide[layer];
}

int PhysicsWorld::OverlapBox(const Bounds& box, LayerMask layerMask,
                             std::vector<Collider2D*>& results) const {
    const Impl& m = *impl_;
    results.clear();
    m.ForEachCandidate(box, [&](int slot) {
        const Impl::Entry& e = m.At(slot);
        if (!MaskHasLayer(layerMask, Impl::LayerOf(e)) || e.going) return;
        if (e.collider->isTrigger && !queriesHitTriggers) return;
        if (m.CurrentBounds(e).Overlaps(box)) results.push_back(e.collider);
    });
    std::sort(results.begin(), results.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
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
        const Impl::Entry& e = m.At(slot);
        if (!MaskHasLayer(layerMask, Impl::LayerOf(e)) || e.going) return;
        if (e.collider->isTrigger && !queriesHitTriggers) return;
        const Bounds b = m.CurrentBounds(e);
        const Vec2 mn = b.Min(), mx = b.Max();
        if (origin.x > mn.x && origin.x < mx.x && origin.y > mn.y && origin.y < mx.y)
            return;  // starts inside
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
            normal = std::abs(origin.x - mn.x) < 1e-6f   ? Vec2{-1, 0}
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

    m.grid.WalkRay(origin, dir, distance, [&](int slot) {
        test(slot);
        return best.collider ? bestT : distance;
    });
    for (int slot : m.pendingList) {
        const Impl::Entry& e = m.At(slot);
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
    m.ForEachCandidate(region, [&](int slot) {
        const Impl::Entry& e = m.At(slot);
        if (e.object == exclude) return;
        // Cheap tests first: a static collider's box is at hand, a body's must be computed.
        const bool moving = e.pending || e.bodyId;
        if (!moving && !OverlapsOrTouches(m.boxes[static_cast<size_t>(slot)], region)) return;
        if (e.collider->isTrigger || !MaskHasLayer(layerMask, Impl::LayerOf(e)) || e.going)
            return;
        const Bounds b = moving ? e.collider->bounds() : m.boxes[static_cast<size_t>(slot)];
        if (moving && !OverlapsOrTouches(b, region)) return;
        if (exclude && e.object->transform().IsChildOf(exclude->transform())) return;
        out.push_back(b);
    });
}

void PhysicsWorld::SyncTransforms() {
    Impl& m = *impl_;
    m.UnparkAll();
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
    Impl::Entry& e = m.At(collider.slot_);
    if (e.pending || !m.Refresh(collider.slot_)) return;
    m.MarkQuery(collider.slot_);
    if (e.resting) SetResting(collider, false);
}

void PhysicsWorld::SetResting(Collider2D& collider, bool resting) {
    Impl& m = *impl_;
    if (collider.world_ != this || collider.slot_ < 0) return;
    Impl::Entry& e = m.At(collider.slot_);
    if (e.dormant && !resting) {
        m.WakeDormant(collider.slot_);
        return;
    }
    if (e.resting == resting) return;
    e.resting = resting;
    m.FileMoving(collider.slot_);
    if (!resting) m.Unpark(collider.slot_);
}

void PhysicsWorld::SetDormant(Collider2D& collider, const Bounds& reach, std::function<void()> wake,
                              std::function<bool(const Collider2D& other)> heeds) {
    Impl& m = *impl_;
    if (collider.world_ != this || collider.slot_ < 0) {
        if (wake) wake();  // no world to hide from
        return;
    }
    const int slot = collider.slot_;
    Impl::Entry& e = m.At(slot);
    if (e.going) {
        if (wake) wake();
        return;
    }
    m.dormancies[slot] = {reach, Grown(reach, DORMANT_MARGIN), std::move(wake), std::move(heeds)};
    e.dormant = true;
    e.resting = true;
    m.FileMoving(slot);
    if (!e.pending) m.grid.Update(slot, m.GridBox(slot));
    m.MarkQuery(slot);  // its own look decides whether something is in reach already
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    Serial sa = a.serial(), sb = b.serial();
    if (sa > sb) std::swap(sa, sb);
    return impl_->FindContact(sa, sb) != nullptr;
}

int PhysicsWorld::ColliderCount() const {
    return impl_->registered;
}

int PhysicsWorld::ContactCount() const {
    const Impl& m = *impl_;
    return static_cast<int>(m.contacts.size()) - m.staleContacts + static_cast<int>(m.parked.size()) - m.staleParked;
}

}  // namespace engine
