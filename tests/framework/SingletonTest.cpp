/*
 * Checks how a shared component is obtained through Instance(): found in the scene, made on first
 * use, or built from a stored prefab under the canvas. Small probe types stand for these cases,
 * and the tests compare the pointer from repeated calls with the object they expect. A service
 * outlives the scene's objects, while a view under the canvas goes with them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/framework/Singleton.hpp"
#include "game/framework/SingletonPrefab.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {
struct Service : Singleton<Service> {
    int inits = 0;
    void Init() override { ++inits; }
};

struct DialogProbe : SingletonPrefab<DialogProbe> {
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogProbe", 1};
};
struct DialogMissing : SingletonPrefab<DialogMissing> {
    // No file stands behind this path, so the accessor has to log the failure and still hand back
    // an object.
    static constexpr PrefabAttribute PREFAB{"Prefabs/NoSuchDialog", 100};
};
struct Player : SingletonPrefab<Player> {};

class SingletonTest : public GameFixture {};
}  // namespace

TEST_F(SingletonTest, CreatesOnceSurvivesScenesAndEndsWithTheApplication) {
    LogCapture log;
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name, "(Singleton) (anonymous namespace)::Service");
    EXPECT_EQ(Service::Instance(), s);
    EXPECT_EQ(s->inits, 1);
    runtime->DestroySceneObjects();
    EXPECT_EQ(Service::Instance(), s);

    // Destroying the service itself, unlike clearing the scene, makes the accessor refuse to
    // create another until a new runtime exists.
    runtime->Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("already destroyed on application quit. Won't create again - returning null."));

    runtime = std::make_unique<engine::Runtime>();
    ASSERT_NE(Service::Instance(), nullptr) << "a new process starts afresh";
}

TEST_F(SingletonTest, FindsAnInstancePlacedInTheScene) {
    LogCapture log;
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_EQ(placed->inits, 0) << "Init is only for an instance the accessor made";
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Placed"));
}

TEST_F(SingletonTest, PrefabIsBuiltUnderTheCanvasOrFoundOrEmpty) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "prefabs");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Instance reads it. The folder is in lower case here while PREFAB spells it "Prefabs", and
    // the lookup has to match the two.
    std::ofstream(assets.path() / "prefabs/DialogProbe.json") << R"({"name": "Built", "children": [{"name": "Panel"}]})";
    engine::Resources::SetRoot(assets.path());
    engine::GameObject* canvas = engine::GameObject::Create("MainCanvas");
    runtime->CreateObject("First", canvas);
    runtime->CreateObject("Second", canvas);

    DialogProbe* dialog = DialogProbe::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject()->name, "DialogProbe");
    EXPECT_EQ(dialog->transform().parent(), &canvas->transform());
    // First has index 0 and Second had 1. The dialog takes 1, the number in its PREFAB, and pushes
    // Second back; a plain append would have given 2.
    EXPECT_EQ(dialog->transform().GetSiblingIndex(), 1);
    EXPECT_NE(dialog->transform().Find("Panel"), nullptr);
    EXPECT_TRUE(DialogProbe::IsAwake());
    EXPECT_EQ(DialogProbe::Instance(), dialog);

    LogCapture log;
    DialogMissing* missing = DialogMissing::Instance();
    ASSERT_NE(missing, nullptr) << "the caller always receives an object";
    EXPECT_EQ(missing->gameObject()->name, "DialogMissing");
    EXPECT_TRUE(log.Contains("NoSuchDialog"));

    auto* byHand = engine::GameObject::Create("Player")->AddComponent<Player>();
    EXPECT_EQ(Player::Instance(), byHand) << "found by its class name, not built again";

    runtime->DestroySceneObjects();
    EXPECT_FALSE(DialogProbe::IsAwake()) << "a view under the canvas ends with its scene";
}
