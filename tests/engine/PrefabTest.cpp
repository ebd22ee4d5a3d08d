/*
 * Checks that JSON prefabs and scenes become live game objects, and that faulty input is logged
 * while what remains usable is still built. Each test writes its JSON into a temporary folder set
 * as the resource root, then loads it by name and inspects the resulting tree. A test component
 * registered by name stands in for the game's own and records what it saw when Awake ran. The
 * component registry, resource root and prefab cache are global, so the fixture sets them up and
 * clears the last two around each test. The scene test also steps the runtime, because a requested
 * scene replaces the old one only when a frame runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {
enum class Kind { A = 0, B = 1 };

// Has one field for each kind of value the loader is tested with. The two "AtAwake" members are
// not registered, so JSON can't set them; only Awake writes them.
struct Gadget : Behaviour {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Kind kind = Kind::A;
    Vec3 offset;
    std::vector<int> numbers;
    Weak<GameObject> target;
    std::vector<Weak<GameObject>> followers;
    // -1 differs from the default count of 0, so an Awake that never ran can be told from one that
    // ran too early.
    int countAtAwake = -1;
    bool targetAtAwake = false;
    void Awake() override {
        countAtAwake = count;
        targetAtAwake = target.Get() != nullptr;
    }
};

void RegisterGadget() {
    auto& registry = ComponentRegistry::Global();
    // SetUp calls this before every test, but the global registry keeps its entries for the whole
    // process, so the type is registered only once.
    if (registry.Contains("TestGadget")) return;
    registry.Register<Gadget>("TestGadget")
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("flag", &Gadget::flag)
        .Field("label", &Gadget::label)
        .Field("kind", &Gadget::kind)
        .Field("offset", &Gadget::offset)
        .Field("numbers", &Gadget::numbers)
        .Field("target", &Gadget::target)
        .Field("followers", &Gadget::followers);
}

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGadget();
        Resources::SetRoot(dir.path());
        std::filesystem::create_directories(dir.path() / "prefabs");
        // Tests may reuse a prefab name with other contents, and a tree cached from an earlier
        // test's folder must not be served for this one.
        PrefabLoader::ClearCache();
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the root stops pointing at the folder before
        // TempDir goes away.
        Resources::SetRoot({});
        PrefabLoader::ClearCache();
    }
    // The folder in rel must already exist: ofstream creates no directories and fails here without
    // a word. SetUp makes "prefabs"; tests that write scenes make "scenes" themselves.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir.path() / rel) << text;
    }
    // Declared before the runtime so that it is destroyed after it, and the folder outlasts
    // everything the runtime holds.
    TempDir dir;
    Runtime runtime;
};
}  // namespace

TEST_F(PrefabTest, BuildsTreeSetsFieldsAndLinksBeforeAwake) {
    // The references to ids 2 and 3 come before the children that carry those ids, so they can
    // only be linked once the whole tree exists.
    Write("prefabs/Thing.json", R"({
      "name": "Thing", "tag": "Brick", "layer": 9, "position": [1, 2, 3], "scale": [2, 1, 1],
      "components": [{"type": "TestGadget", "fields": {
          "count": 4, "speed": 2.5, "flag": true, "label": "hi", "kind": 1, "offset": [1, 1],
          "numbers": [3, 2, 1], "target": {"ref": 2}, "followers": [{"ref": 2}, {"ref": 3}]}}],
      "children": [{"name": "Child", "id": 2, "active": false}, {"name": "Other", "id": 3}]
    })");
    // Prefabs are asked for by resource name, with "Prefabs/" and no extension, while the file
    // lies at "prefabs/Thing.json".
    GameObject* thing = PrefabLoader::Instantiate("Prefabs/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->name, "Thing");
    EXPECT_EQ(thing->tag, "Brick");
    EXPECT_EQ(thing->layer, 9);
    EXPECT_EQ(thing->transform().localPosition, Vec3(1, 2, 3));
    auto* g = thing->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 4);
    EXPECT_EQ(g->countAtAwake, 4);
    // Together with countAtAwake, this fixes the order: build the tree, set the fields, link the
    // references, and only then call Awake.
    EXPECT_TRUE(g->targetAtAwake);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->label, "hi");
    // Enums are given by number in the JSON, so 1 reads as B.
    EXPECT_EQ(g->kind, Kind::B);
    // The JSON gives two numbers, [1, 1]; the missing z stays 0.
    EXPECT_EQ(g->offset, Vec3(1, 1, 0));
    EXPECT_EQ(g->numbers, (std::vector<int>{3, 2, 1}));
    ASSERT_NE(g->target.Get(), nullptr);
    EXPECT_EQ(g->target->name, "Child");
    // An inactive object can still be the target of a reference.
    EXPECT_FALSE(g->target->activeSelf());
    ASSERT_EQ(g->followers.size(), 2u);
    EXPECT_EQ(g->followers[1]->name, "Other");
}

TEST_F(PrefabTest, NestedPrefabIsBuiltAndOverridden) {
    Write("prefabs/Base.json", R"({"name": "Base", "components": [{"type": "TestGadget", "fields": {"count": 1}}]})");
    // The child names a prefab and adds its own name and component fields, which are laid over
    // what the prefab gives.
    Write("prefabs/Outer.json", R"({"name": "Outer", "children": [
        {"prefab": "Prefabs/Base", "name": "Renamed", "components": [{"type": "TestGadget", "fields": {"speed": 7}}]}]})");
    GameObject* outer = PrefabLoader::Instantiate("Prefabs/Outer");
    ASSERT_NE(outer, nullptr);
    Transform* child = outer->transform().Find("Renamed");
    ASSERT_NE(child, nullptr);
    auto gadgets = child->gameObject().GetComponents<Gadget>();
    // The outer TestGadget entry has to merge into the one from Base instead of adding a second.
    // The merged component keeps count 1 from Base and takes speed 7 from Outer.
    ASSERT_EQ(gadgets.size(), 1u);
    EXPECT_EQ(gadgets[0]->count, 1);
    EXPECT_FLOAT_EQ(gadgets[0]->speed, 7);
}

TEST_F(PrefabTest, BadInputIsLoggedAndTheRestIsBuilt) {
    // One capture serves all three parts, so each check looks for a text that only its own part
    // can produce.
    LogCapture log;
    EXPECT_EQ(PrefabLoader::Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Missing.json"));

    Write("prefabs/Broken.json", R"({"name": "Broken", )");
    EXPECT_EQ(PrefabLoader::Instantiate("Prefabs/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.json"));

    // The faults come before good data on purpose: the unknown type precedes a valid component,
    // and "count" and "nope" precede "speed". Stopping at the first fault would lose the values
    // checked below.
    Write("prefabs/Odd.json", R"({"name": "Odd", "components": [
        {"type": "NoSuchThing"},
        {"type": "TestGadget", "fields": {"count": "many", "nope": 1, "speed": 3, "target": {"ref": 99}}}]})");
    GameObject* odd = PrefabLoader::Instantiate("Prefabs/Odd");
    ASSERT_NE(odd, nullptr);
    auto* g = odd->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->speed, 3);
    // A value of the wrong type leaves the field at its default.
    EXPECT_EQ(g->count, 0);
    EXPECT_TRUE(log.Contains("unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(log.Contains("unknown field TestGadget.nope"));
    EXPECT_TRUE(log.Contains("TestGadget.count cannot take \"many\""));
    EXPECT_TRUE(log.Contains("missing object id 99"));
}

// Numbers no layer or id can hold are refused, not cast (the cast would be undefined).
TEST_F(PrefabTest, LayersAndIdsOutOfRangeAreLoggedAndLeftOut) {
    LogCapture log;
    // Each bad number is far outside a 32-bit int; even the mildest, -3e9, is below the minimum of
    // -2147483648. The good id 2 sits among them to show that only the bad ones are dropped.
    Write("prefabs/Huge.json", R"({"name": "Huge", "layer": 1e40, "id": 1e113,
        "components": [{"type": "TestGadget", "fields": {"target": {"ref": -1e30}, "followers": [{"ref": 2}]}}],
        "children": [{"name": "Child", "id": 2, "layer": -3e9}]})");
    GameObject* huge = PrefabLoader::Instantiate("Prefabs/Huge");
    ASSERT_NE(huge, nullptr);
    // A refused layer leaves the object on layer 0 instead of some clamped value.
    EXPECT_EQ(huge->layer, 0);
    EXPECT_EQ(huge->transform().Find("Child")->gameObject().layer, 0);
    auto* g = huge->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->target.Get(), nullptr);
    ASSERT_EQ(g->followers.size(), 1u) << "the ids that fit still link";
    EXPECT_EQ(g->followers[0]->name, "Child");
    EXPECT_TRUE(log.Contains("layer 1e+40 of \"Huge\" is out of range"));
    EXPECT_TRUE(log.Contains("layer -3e+09 of \"Child\" is out of range"));
    EXPECT_TRUE(log.Contains("object id 1e+113 of \"Huge\" is out of range"));
    // A reference whose number can't be an id gets its own message, unlike the id 99 above, which
    // is valid but belongs to no object.
    EXPECT_TRUE(log.Contains("bad object reference"));
}

TEST_F(PrefabTest, SceneLoadReplacesTheOldSceneAtTheFrameBoundary) {
    std::filesystem::create_directories(dir.path() / "scenes");
    Write("scenes/ONE.json", R"({"objects": [{"name": "First"}]})");
    Write("scenes/TWO.json", R"({"objects": [{"name": "Second"}, {"name": "Third"}]})");
    LogCapture log;
    // This only asks for the scene; the objects appear during the next Step.
    runtime.scenes().LoadSceneAsync("ONE");
    runtime.Step();
    EXPECT_NE(GameObject::Find("First"), nullptr);
    runtime.scenes().LoadSceneAsync("TWO");
    EXPECT_NE(GameObject::Find("First"), nullptr) << "the old scene runs until the next frame";
    // One step both removes the first scene and builds the second. Frames count from 0, so the two
    // loads are logged in frames 0 and 1.
    runtime.Step();
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    EXPECT_NE(GameObject::Find("Third"), nullptr);
    EXPECT_TRUE(log.Contains("Scene loaded: ONE (frame 0)"));
    EXPECT_TRUE(log.Contains("Scene loaded: TWO (frame 1)"));
}

TEST_F(PrefabTest, ATreeThatContainsItselfIsLoggedAndTheRestIsBuilt) {
    // "Kept" follows the looping child, so it is built only if the loader drops that child and
    // carries on with its siblings.
    Write("prefabs/Self.json", R"({"name": "Self", "children": [{"prefab": "Prefabs/Self"}, {"name": "Kept"}]})");
    Write("prefabs/Ping.json", R"({"name": "Ping", "children": [{"prefab": "Prefabs/Pong"}]})");
    Write("prefabs/Pong.json", R"({"name": "Pong", "children": [{"prefab": "Prefabs/Ping"}, {"name": "Kept"}]})");
    struct Case {
        const char* path;
        const char* chain;
    };
    // The chain lists every prefab being built, from the outermost to the one that closes the
    // loop. Ping opens Pong, and Pong asks for Ping again, which gives three names.
    for (const Case c : {Case{"Prefabs/Self", "Prefabs/Self > Prefabs/Self"},
                         Case{"Prefabs/Ping", "Prefabs/Ping > Prefabs/Pong > Prefabs/Ping"}}) {
        LogCapture log;
        GameObject* root = PrefabLoader::Instantiate(c.path);
        ASSERT_NE(root, nullptr) << c.path;
        EXPECT_TRUE(log.Contains(std::string("contains itself (") + c.chain + ")")) << c.path;
        int kept = 0;
        // A std::function, because the lambda has to call itself by name while walking the tree.
        std::function<void(Transform&)> count = [&](Transform& t) {
            kept += t.gameObject().name == "Kept";
            for (Transform* child : t.children()) count(*child);
        };
        count(root->transform());
        // Exactly one: zero would mean the siblings were lost, and two or more that the loop was
        // built again before it was caught.
        EXPECT_EQ(kept, 1) << c.path;
    }
}

// Trees nested deeper than any the game ships are refused before anything recurses over them.
TEST_F(PrefabTest, DeeplyNestedTreesAndScenesAreRefused) {
    std::string deep;
    // The brackets are never closed, so the text is also invalid JSON. The depth has to be noticed
    // while reading; otherwise the log would report a syntax error at the end instead of the
    // nesting.
    for (int i = 0; i < 50000; ++i) deep += R"({"name": "n", "children": [)";
    Write("prefabs/Deep.json", deep);
    std::filesystem::create_directories(dir.path() / "scenes");
    Write("scenes/DEEP.json", R"({"objects": [)" + deep);
    LogCapture log;
    EXPECT_EQ(PrefabLoader::Instantiate("Prefabs/Deep"), nullptr);
    EXPECT_FALSE(PrefabLoader::BuildScene("DEEP"));
    // One message for the prefab and one for the scene, so both ways of loading are held to the
    // same limit.
    EXPECT_EQ(log.Count("is nested deeper than 64 levels"), 2);
    EXPECT_TRUE(log.Contains((dir.path() / "prefabs/Deep.json").string()));
    EXPECT_TRUE(log.Contains((dir.path() / "scenes/DEEP.json").string()));
}
