/*
 * Checks the runtime's frame loop: the order of life steps, sleeping, deferred destruction,
 * lookup, transforms, queued work and per-runtime state. Recorder behaviours write each callback
 * through Note into the fixture's calls list, and tests compare that list with the exact sequence
 * they expect. Objects are made through the static GameObject::Create or the runtime itself, and
 * changes such as Destroy are followed by Step to see their deferred part. The last test uses no
 * fixture, because it needs to watch runtimes end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {
std::vector<std::string>* gCalls = nullptr;
// Read when a Recorder is constructed, so a test sets it before AddComponent; later changes leave
// existing recorders alone.
const char* gNextLabel = "";

void Note(const std::string& call) {
    if (gCalls) gCalls->push_back(call);  // the fixture's runtime outlives the list
}

struct Recorder : Behaviour {
    std::string label = gNextLabel;
    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void Update() override { Note(label + ".Update"); }
    void LateUpdate() override { Note(label + ".LateUpdate"); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

// Holds its victim weakly: once destroyed the handle reads null, so later updates neither touch a
// freed object nor destroy it twice.
struct Destroyer : Behaviour {
    Weak<GameObject> victim;
    void Update() override {
        if (victim.Get()) Runtime::Current().Destroy(victim.Get());
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    // Runs before the fixture's members are destroyed, so callbacks made while the runtime goes
    // down are not recorded.
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> calls;
    Runtime runtime;
};
}  // namespace

TEST_F(RuntimeTest, LifeStepsRunInFrameOrder) {
    gNextLabel = "a";
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    runtime.Step();
    runtime.Step();
    runtime.Destroy(a->gameObject());
    runtime.Step();
    // Start comes once, before the first Update. The third Step adds no Update or LateUpdate,
    // since the object was already marked destroyed when it began.
    const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

// A behaviour with only one of the two steps, beside one with neither: the passes learn which
// steps are the empty base ones, and still run every step of its own each frame, also after it
// was disabled for a while.
TEST_F(RuntimeTest, OwnStepsRunEveryFrameBesideBaseOnes) {
    struct OnlyUpdate : Behaviour {
        void Update() override { Note("Update"); }
    };
    struct OnlyLate : Behaviour {
        void LateUpdate() override { Note("LateUpdate"); }
    };
    GameObject* o = GameObject::Create("O");
    o->AddComponent<Behaviour>();
    auto* updating = o->AddComponent<OnlyUpdate>();
    o->AddComponent<OnlyLate>();
    for (int i = 0; i < 3; ++i) runtime.Step();
    updating->SetEnabled(false);
    runtime.Step();
    updating->SetEnabled(true);
    runtime.Step();
    // Three full frames give six entries, the disabled frame gives LateUpdate alone, and the last
    // frame gives both again: nine in all.
    const std::vector<std::string> expected = {"Update", "LateUpdate", "Update", "LateUpdate", "Update",
                                               "LateUpdate", "LateUpdate", "Update", "LateUpdate"};
    EXPECT_EQ(calls, expected);
}

// An override that chains to a base class without a step of its own runs every frame, whether
// the behaviour was added by type or made by the registry from its name.
TEST_F(RuntimeTest, ChainedStepsThroughBasesWithoutOwnStepsRunEveryFrame) {
    struct Plain : Behaviour {};
    struct Middle : Plain {
        void Update() override {
            // Ends up in Behaviour's own Update, as Plain has none. Reaching the base step this
            // way must not make the runtime take Leaf for a behaviour without an Update.
            Plain::Update();
            Note("Middle.Update");
        }
        void LateUpdate() override {
            Plain::LateUpdate();
            Note("Middle.LateUpdate");
        }
    };
    // Overrides Update only to pass it on and inherits LateUpdate from Middle, so both ways of
    // getting a step are covered.
    struct Leaf : Middle {
        void Update() override { Middle::Update(); }
    };
    ComponentRegistry registry;
    registry.Register<Leaf>("Leaf");
    GameObject* byType = GameObject::Create("ByType");
    byType->AddComponent<Leaf>();
    runtime.Step();
    GameObject* byName = GameObject::Create("ByName");
    byName->AddComponent(registry.Find("Leaf")->make());
    for (int i = 0; i < 5; ++i) runtime.Step();
    const auto count = [&](const std::string& call) { return std::count(calls.begin(), calls.end(), call); };
    // The object added by type lives through 1 + 5 steps, the one made by name through the last 5.
    EXPECT_EQ(count("Middle.Update"), 6 + 5);
    EXPECT_EQ(count("Middle.LateUpdate"), 6 + 5);
}

// Asleep behaviours are left out of Update and LateUpdate; one woken during a pass is met in it
// when its place in creation order is still to come, and from the next frame when it has passed.
TEST_F(RuntimeTest, AsleepBehavioursSkipTheirStepsAndWokenOnesKeepCreationOrder) {
    struct Waker : Behaviour {
        std::vector<Behaviour*> wake, sleep;
        int frame = 0;
        void Update() override {
            // Acts once, in its third Update. One step is run before the list is cleared, so that
            // is the second recorded frame.
            if (++frame != 3) return;
            for (Behaviour* b : wake) b->SetAsleep(false);
            for (Behaviour* b : sleep) b->SetAsleep(true);
        }
    };
    // Components are added in the order before, waker, after, dozer, and the expected lists rest
    // on it.
    GameObject* o = GameObject::Create("O");
    gNextLabel = "before";
    auto* before = o->AddComponent<Recorder>();
    auto* waker = o->AddComponent<Waker>();
    gNextLabel = "after";
    auto* after = o->AddComponent<Recorder>();
    gNextLabel = "dozer";
    auto* dozer = o->AddComponent<Recorder>();
    before->SetAsleep(true);
    after->SetAsleep(true);
    waker->wake = {before, after};
    waker->sleep = {dozer};
    runtime.Step();
    calls.clear();
    for (int i = 0; i < 3; ++i) runtime.Step();  // the waker acts in the second of these
    // In frame 3 the waker runs after the place of "before", which therefore gets only LateUpdate,
    // while "after" gets both. The dozer is put to sleep ahead of its turn and gets neither. Frame
    // 4 runs both woken recorders in full.
    const std::vector<std::string> expected = {"dozer.Update", "dozer.LateUpdate",  // frame 2
                                               "after.Update", "before.LateUpdate", "after.LateUpdate",
                                               "before.Update", "after.Update", "before.LateUpdate",
                                               "after.LateUpdate"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    dozer->SetAsleep(false);
    after->SetAsleep(true);
    after->SetAsleep(false);  // asleep and awake again between two frames: met once
    runtime.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"before.Update", "after.Update", "dozer.Update", "before.LateUpdate",
                                               "after.LateUpdate", "dozer.LateUpdate"}));
}

TEST_F(RuntimeTest, InactiveObjectWakesWhenActivated) {
    GameObject* o = GameObject::Create("O");
    o->SetActive(false);
    gNextLabel = "r";
    o->AddComponent<Recorder>();
    runtime.Step();
    // Not even Awake runs while the object is inactive; it comes with the first activation.
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    runtime.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(RuntimeTest, DestroyIsDeferredAndHandlesExpire) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = runtime.CreateObject("Child", parent);
    // Handles are taken before the destroy, one to the child and one to its component, to show
    // that destroying the parent reaches both.
    Weak<GameObject> weakChild = child;
    Weak<Behaviour> weakBehaviour = child->AddComponent<Behaviour>();
    runtime.Destroy(parent);
    EXPECT_EQ(weakChild.Get(), nullptr) << "gone for handles at once";
    EXPECT_EQ(weakBehaviour.Get(), nullptr) << "and so are its components";
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "and for finding";
    EXPECT_EQ(runtime.ObjectCount(), 2) << "but freed only at the end of the frame";
    runtime.Step();
    EXPECT_EQ(weakChild.Get(), nullptr);
    EXPECT_EQ(runtime.ObjectCount(), 0);

    GameObject* kept = GameObject::Create("Kept");
    Weak<Behaviour> component = kept->AddComponent<Behaviour>();
    runtime.Destroy(component.Get());
    EXPECT_EQ(component.Get(), nullptr) << "a component destroyed alone reads gone at once too";
    Weak<GameObject> weakKept = kept;
    runtime.Destroy(kept);
    // Adding to a dying object still returns a pointer, but a handle made from it reads null from
    // the start.
    EXPECT_EQ(Weak<Behaviour>(kept->AddComponent<Behaviour>()).Get(), nullptr) << "added to a dying object";
    EXPECT_EQ(Weak<GameObject>(weakKept).Get(), nullptr) << "a copy of a gone handle";
}

TEST_F(RuntimeTest, BehaviourDestroyedByAnotherDuringUpdateIsNotUpdated) {
    // Created before the victim so that its Update comes first in the pass.
    auto* killer = GameObject::Create("Killer")->AddComponent<Destroyer>();
    gNextLabel = "v";
    auto* victim = GameObject::Create("Victim")->AddComponent<Recorder>();
    killer->victim = victim->gameObject();
    runtime.Step();
    // Start is there because starts run ahead of the Update pass; Update is missing, and the
    // destroy steps run within the same Step.
    EXPECT_EQ(calls, (std::vector<std::string>{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(RuntimeTest, FindsByNameAndTagOnlyActiveObjects) {
    GameObject* a = GameObject::Create("Player");
    a->tag = "Enemy";
    GameObject* b = GameObject::Create("Player");
    b->tag = "Enemy";
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Player"), b);
    // Passing true includes inactive objects, so the older of the two namesakes is found.
    EXPECT_EQ(runtime.Find("Player", true), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

TEST_F(RuntimeTest, SceneObjectsGoPersistentOnesStay) {
    GameObject* service = GameObject::Create("Service");
    runtime.DontDestroyOnLoad(service);
    runtime.CreateObject("ServiceChild", service);
    GameObject* level = GameObject::Create("Level");
    // Marking a child persistent does not help it: its unmarked parent goes and takes it along.
    // ServiceChild, never marked itself, stays because its parent does.
    runtime.DontDestroyOnLoad(runtime.CreateObject("LevelChild", level));
    runtime.DestroySceneObjects();
    EXPECT_NE(GameObject::Find("Service"), nullptr);
    EXPECT_NE(GameObject::Find("ServiceChild"), nullptr);
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(GameObject::Find("LevelChild"), nullptr) << "a child cannot survive without its parent";
}

TEST_F(RuntimeTest, TransformsComposeParentScaleAndRotation) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().localRotation = 90;
    GameObject* child = runtime.CreateObject("C", parent);
    child->transform().localPosition = {1, 0, 0};
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then moved
    // by the parent's position to (10, 2, 0).
    const Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    // With true the world placement is kept, so the parent's scale of 2 moves into the child's
    // localScale.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(child->transform().localScale.x, 2, 1e-5);
}

TEST_F(RuntimeTest, DispatcherWorkRunsOnTheNextStep) {
    int ran = 0;
    runtime.dispatcher().Enqueue([&] { ++ran; });
    // Enqueue must not call the work on the spot, even on the thread that runs the loop.
    EXPECT_EQ(ran, 0);
    runtime.Step();
    EXPECT_EQ(ran, 1);
}

namespace {
struct RunCounter {
    int value = 0;
};
struct RunNote {
    std::vector<std::string>* out = nullptr;
    // The null check keeps a note that was never given a list silent.
    ~RunNote() {
        if (out) out->push_back("note gone");
    }
};
// Reads the run's counter as its object goes: the state must outlive the objects.
struct CounterReader : Behaviour {
    std::vector<std::string>* out = nullptr;
    void OnDestroy() override { out->push_back("object gone at " + std::to_string(Runtime::Current().State<RunCounter>().value)); }
};
}  // namespace

TEST(RuntimeStateTest, EachRuntimeHasItsOwnStateThatOutlivesItsObjects) {
    // Declared outside the block, since callbacks and destructors still write to it while the
    // first runtime is going away.
    std::vector<std::string> order;
    {
        Runtime first;
        first.State<RunCounter>().value = 7;
        // Asking twice must give the same instance, not a fresh one.
        EXPECT_EQ(&first.State<RunCounter>(), &first.State<RunCounter>());
        first.State<RunNote>().out = &order;
        GameObject* o = first.CreateObject("reader");
        o->AddComponent<CounterReader>()->out = &order;
        {
            Runtime second;  // a new run starts from nothing
            EXPECT_EQ(second.State<RunCounter>().value, 0);
            second.State<RunCounter>().value = 3;
        }
        // The second runtime set its own counter to 3 and is gone by now; the first one's is
        // untouched.
        EXPECT_EQ(first.State<RunCounter>().value, 7);
    }
    // The reader finds its counter through Runtime::Current(), so 7 also shows that the first
    // runtime is current again after the second has ended. The note comes last because state is
    // freed after the objects.
    EXPECT_EQ(order, (std::vector<std::string>{"object gone at 7", "note gone"}));
}
