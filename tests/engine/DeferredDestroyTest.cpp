#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

// Deferred destruction when the same frame also destroys a component and its object, moves
// objects out of or into a tree that is being destroyed, or makes new objects while old ones go.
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

namespace {
// One of a crowd: notes its steps and a routine's, each frame, as "<index>.<step>".
struct Member : Behaviour {
    int index = 0;
    std::vector<std::string>* steps = nullptr;
    std::vector<int>* ends = nullptr;
    void Start() override {
        Note("Start");
        StartRoutine(EveryFrame());
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { ends->push_back(index); }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note("Routine");
        }
    }
    void Note(const char* step) { steps->push_back(std::to_string(index) + "." + step); }
};
// Without frame steps, as a collider: it sits in the runtime's other list.
struct Marker : Behaviour {
    Marker() { SkipFrameSteps(); }
};

// What happens to members [first, last) (every step-th) before a frame or in its Update pass.
struct Change {
    enum Kind { Make, DestroyObject, DestroyMember, Sleep, Wake } kind;
    int first, last, step = 1;
};
struct RemovalCase {
    const char* name;
    int crowd;
    std::vector<std::vector<Change>> frames;
};

std::vector<std::vector<Change>> OneInOneOut(int crowd, int frames) {
    std::vector<std::vector<Change>> out;
    for (int f = 0; f < frames; ++f) {
        out.push_back({{Change::Make, crowd + f, crowd + f + 1}, {Change::DestroyObject, f, f + 1}});
    }
    return out;
}

// Makes the members and applies a frame's changes, between frames or from its Update pass; keeps
// what is expected of each member.
struct Crowd : Behaviour {
    std::vector<GameObject*> objects;
    std::vector<Member*> members;
    std::vector<bool> objectLive, memberLive, asleep;
    std::vector<Change> pending;
    std::vector<int> expectedEnds;
    std::vector<std::string> steps;
    std::vector<int> ends;
    void Update() override { Apply(); }
    void Apply() {
        std::vector<int> goingMembers, goingObjects;
        for (const Change& c : pending) {
            for (int i = c.first; i < c.last; i += c.step) {
                const auto at = static_cast<size_t>(i);
                if (c.kind == Change::Make) {
                    GameObject* o = GameObject::Create(std::to_string(i));
                    o->tag = "Crowd";
                    auto* m = o->AddComponent<Member>();
                    o->AddComponent<Marker>();
                    m->index = i;
                    m->steps = &steps;
                    m->ends = &ends;
                    objects.push_back(o);
                    members.push_back(m);
                    objectLive.push_back(true);
                    memberLive.push_back(true);
                    asleep.push_back(false);
                } else if (c.kind == Change::DestroyObject) {
                    if (memberLive[at]) goingObjects.push_back(i);
                    Runtime::Current().Destroy(objects[at]);
                    objectLive[at] = memberLive[at] = false;
                } else if (c.kind == Change::DestroyMember) {
                    if (memberLive[at]) goingMembers.push_back(i);
                    Runtime::Current().Destroy(members[at]);
                    memberLive[at] = false;
                } else if (memberLive[at]) {
                    asleep[at] = c.kind == Change::Sleep;
                    members[at]->SetAsleep(asleep[at]);
                }
            }
        }
        pending.clear();
        // The removal ends lone behaviours first, then objects, each in the order asked.
        expectedEnds.insert(expectedEnds.end(), goingMembers.begin(), goingMembers.end());
        expectedEnds.insert(expectedEnds.end(), goingObjects.begin(), goingObjects.end());
    }
};

int IndexOf(const std::string& note) { return std::stoi(note.substr(0, note.find('.'))); }
}  // namespace

// Objects and behaviours that go leave every list in place when few go at once, and the lists are
// closed up again once most of them has gone; many going at once are swept out. Whatever came and
// went, every pass, search and list keeps creation order, and each removed behaviour ends once,
// in the order asked.
TEST(DeferredDestroy, RemovalsKeepCreationOrderEverywhere) {
    const RemovalCase cases[] = {
        {"one made and one destroyed each frame", 40, OneInOneOut(40, 60)},
        {"most go at once, then more come and go",
         20,
         {{{Change::DestroyObject, 0, 15}},
          {{Change::Make, 20, 23}, {Change::DestroyObject, 16, 17}},
          {{Change::DestroyObject, 15, 23, 2}, {Change::Make, 23, 25}}}},
        {"made and gone before starting", 30, {{{Change::Make, 30, 34}, {Change::DestroyObject, 31, 33}}, {{Change::Make, 34, 35}}}},
        {"behaviours go and their objects stay",
         10,
         {{{Change::DestroyMember, 2, 8}}, {{Change::Make, 10, 12}, {Change::DestroyObject, 1, 5}}}},
        {"asleep ones woken among the gaps",
         48,
         {{{Change::Sleep, 0, 48, 2}},
          {{Change::DestroyObject, 1, 48, 8}},
          {{Change::Wake, 0, 48, 2}, {Change::DestroyObject, 3, 48, 8}, {Change::Sleep, 6, 7}},
          {{Change::Make, 48, 50}, {Change::Wake, 6, 7}, {Change::Sleep, 10, 11}}}},
    };
    for (const RemovalCase& c : cases) {
        for (const bool fromUpdate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromUpdate ? ", from the Update pass" : ", between frames"));
            Runtime runtime;
            GameObject* hand = GameObject::Create("Hand");
            auto* crowd = hand->AddComponent<Crowd>();
            crowd->pending = {{Change::Make, 0, c.crowd}};
            crowd->Apply();
            runtime.Step();
            crowd->steps.clear();
            for (const auto& frame : c.frames) {
                crowd->pending = frame;
                if (!fromUpdate) crowd->Apply();
                runtime.Step();
                // Within a frame each step comes in creation order.
                for (const char* step : {".Start", ".Update", ".Routine", ".LateUpdate"}) {
                    std::vector<int> order;
                    for (const std::string& note : crowd->steps) {
                        if (note.ends_with(step)) order.push_back(IndexOf(note));
                    }
                    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << step;
                }
                crowd->steps.clear();
            }
            runtime.Step();  // the last ones made start
            crowd->steps.clear();
            runtime.Step();
            std::vector<std::string> expected, objects = {"Hand"}, members, tagged;
            for (const char* step : {".Update", ".Routine", ".LateUpdate"}) {
                for (size_t i = 0; i < crowd->members.size(); ++i) {
                    const bool steps = crowd->memberLive[i] && (!crowd->asleep[i] || std::string(step) == ".Routine");
                    if (steps) expected.push_back(std::to_string(i) + step);
                }
            }
            int behaviours = 1;
            for (size_t i = 0; i < crowd->members.size(); ++i) {
                if (crowd->objectLive[i]) objects.push_back(std::to_string(i));
                if (crowd->objectLive[i]) tagged.push_back(std::to_string(i));
                if (crowd->memberLive[i]) members.push_back(std::to_string(i));
                behaviours += (crowd->objectLive[i] ? 1 : 0) + (crowd->memberLive[i] ? 1 : 0);
                EXPECT_EQ(runtime.Find(std::to_string(i)) != nullptr, crowd->objectLive[i]) << i;
            }
            EXPECT_EQ(crowd->steps, expected);
            EXPECT_EQ(crowd->ends, crowd->expectedEnds);
            std::vector<std::string> seen, seenTagged, seenMembers;
            for (const GameObject* o : runtime.objects()) seen.push_back(o->name);
            for (const GameObject* o : runtime.FindAllWithTag("Crowd")) seenTagged.push_back(o->name);
            for (const Member* m : runtime.FindObjectsOfType<Member>()) seenMembers.push_back(m->gameObject()->name);
            EXPECT_EQ(seen, objects);
            EXPECT_EQ(seenTagged, tagged);
            EXPECT_EQ(seenMembers, members);
            EXPECT_EQ(runtime.ObjectCount(), static_cast<int>(objects.size()));
            EXPECT_EQ(runtime.BehaviourCount(), behaviours);
            EXPECT_EQ(runtime.RoutineCount(), static_cast<int>(members.size()));
        }
    }
}
