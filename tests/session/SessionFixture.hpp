/*
 * Supplies the session tests with a small stand-alone level scene, built from JSON and map files
 * in the fixture folder instead of the game's own levels. The constructor registers the component
 * kinds and two prefab sources, one for level objects and one for whole levels. Load then builds
 * the controller, which asks for its level by path and so ends up in BuildLevel. Entries in
 * levelMaps must therefore be made before the level is built. The destructor undoes the global
 * settings, which outlive a single test.
 */
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/enemy/Boss.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/player/Player.hpp"
#include "game/ui/BaseScene.hpp"
#include "game/ui/DialogService.hpp"
#include "game/ui/GameScene.hpp"
#include "game/ui/TextLoading.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "game/ui/DialogGamePausePrefab.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/MileStone.hpp"
#include "support/DialogFixture.hpp"

// Level kinds as the session sees them: counted, woken and fought, none moving by itself, so a
// session test does not depend on how the real kinds walk.
struct SessionTestEnemy : Enemy {
    void Awake() override {}
    // Calls the common base directly and so leaves out what Enemy does at its start, while the
    // behaviour is still started as such.
    void Start() override { BaseBehaviour::Start(); }
    void Update() override {}
    void OnTriggerEnter2D(engine::Collider2D&) override {}
    // Waking only leaves a mark here, which the tests read to learn whether the camera trigger
    // reached the enemy.
    void Run() override { running = true; }
};
struct SessionTestBoss : Boss {
    void Awake() override {}
    void Start() override { BaseBehaviour::Start(); }
    void Update() override {}
    void OnTriggerEnter2D(engine::Collider2D&) override {}
    void Run() override { running = true; }
};
struct SessionTestBrickCoin : BrickCoin {
    // Only the start is replaced; the rest of BrickCoin stays in force.
    void Start() override { BaseBehaviour::Start(); }
};
struct SessionTestMileStone : MileStone {
    void Start() override { BaseBehaviour::Start(); }
    void Update() override {}
};

// The level scene's controller with a head-up display, a camera and its trigger, over the level
// dialogs; "Prefabs/Levels/Level<n>" builds the map of tests/fixtures/levels/session named in
// `levelMaps` (Plain when not named) with the kinds above.
class SessionFixture : public DialogFixture {
protected:
    static std::filesystem::path Folder() {
        return std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/levels/session";
    }

    SessionFixture() : physics(std::make_unique<engine::PhysicsWorld>()) {
        runtime->AddSystem(physics.get());
        RegisterKinds();
        BaseScene::Run().initAll = true;  // the start-up chain is the framework's business
        User::Run().remoteSender = [](const User&) {};  // no server here
        engine::PrefabLoader::AddSource("Prefabs/SessionObjects/", [](std::string_view path, engine::Transform* parent) {
            // Cuts the prefix off: "Prefabs/SessionObjects/Coin" leaves "Coin", read from
            // objects/Coin.json. An unreadable file gives null.
            const std::string name(path.substr(std::string_view("Prefabs/SessionObjects/").size()));
            auto text = engine::Resources::ReadText(Folder() / "objects" / (name + ".json"));
            return text ? engine::PrefabLoader::BuildFromText(*text, path, parent) : nullptr;
        });
        // The callback captures this fixture, so it must not be used after the fixture is gone;
        // the destructor registers the game's own level loader again.
        engine::PrefabLoader::AddSource(std::string(LevelLoader::LEVEL_PREFIX),
                                        [this](std::string_view path, engine::Transform* parent) {
                                            return BuildLevel(path, parent);
                                        });
    }
    ~SessionFixture() override {
        User::Run().remoteSender = nullptr;
        // The world is taken off the runtime before it is destroyed, so the runtime is not left
        // with a dead pointer.
        runtime->RemoveSystem(physics.get());
        physics.reset();
        LevelLoader::RegisterLevelLoader();
        // Some tests force the platform offline; this switch is global and would carry over into
        // the next test.
        engine::Platform::SetForceOffline(false);
    }

    // Builds the controller and its display for `level`; the controller starts on the next frame.
    GameScene& Load(int level) {
        // The level is chosen before the scene is built, so the controller finds it when it
        // starts.
        GameManager::Get().selectedLevel = level;
        auto text = engine::Resources::ReadText(Folder() / "SessionScene.json");
        engine::GameObject* root = text ? engine::PrefabLoader::BuildFromText(*text, "SessionScene.json") : nullptr;
        if (!root) throw std::runtime_error("the session scene did not build");
        scene = root->GetComponent<GameScene>();
        return *scene.Get();
    }
    // Loads the level and plays the ready sequence to its end.
    GameScene& Play(int level) {
        Load(level);
        Frame();
        // 0.5 + 0.5 + 1 + 0.5 = 2.5 s, at 60 frames per second 150 frames. The single frame before
        // them starts the controller.
        Frames(READY_FRAMES);
        return *scene.Get();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    float CameraX() { return scene->mainCamera->transform().position().x; }
    engine::Transform& Hero() { return scene->player->transform(); }
    // Gives the dialog now showing if it is of the asked kind, and null when there is no service,
    // no dialog or one of another kind. Tests use it both to fetch a record and to prove that none
    // is up.
    template <typename Record>
    std::shared_ptr<Record> Current() {
        DialogService* dialogs = DialogService::Instance();
        return dialogs && dialogs->ShowingDialog() ? std::dynamic_pointer_cast<Record>(dialogs->currentDialog()) : nullptr;
    }
    engine::GameObject* Named(std::string_view name) { return runtime->Find(name, true); }
    static std::string TextOf(const engine::Weak<engine::Text>& text) { return text ? text->text : "<no text>"; }

    // From the controller's start to the end of the ready sequence: 0.5 + 0.5 + 1 + 0.5 s.
    static constexpr int READY_FRAMES = 150;

    std::unique_ptr<engine::PhysicsWorld> physics;
    // Map name by level number; it is read when a level is built, so a later change affects only
    // the next build.
    std::map<int, std::string> levelMaps;
    engine::Weak<GameScene> scene;

private:
    engine::GameObject* BuildLevel(std::string_view path, engine::Transform* parent) {
        // "Prefabs/Levels/Level2" leaves "Level2", and the digits after "Level" give 2. A name
        // without digits there makes stoi throw.
        const std::string name(path.substr(LevelLoader::LEVEL_PREFIX.size()));
        const int number = std::stoi(name.substr(std::string("Level").size()));
        auto it = levelMaps.find(number);
        const std::string map = it == levelMaps.end() ? "Plain" : it->second;
        engine::TiledLevelBuilder::Options options = LevelLoader::BuildOptions();
        // Points the map's object templates at the source registered in the constructor, so that
        // the simplified kinds are built.
        options.templatePrefix = "Prefabs/SessionObjects/";
        engine::GameObject* level = engine::TiledLevelBuilder::BuildFromFile(Folder() / (map + ".tmj"), parent, options);
        if (level) level->name = name;
        return level;
    }
    static void RegisterKinds() {
        auto& registry = engine::ComponentRegistry::Global();
        // The registry is global and outlasts each fixture, so registering happens once. The four
        // kinds go in together, which is why looking for one is enough.
        if (registry.Contains("SessionTestEnemy")) return;
        registry.Register<SessionTestEnemy>("SessionTestEnemy").Field("ignoreStar", &SessionTestEnemy::ignoreStar);
        registry.Register<SessionTestBoss>("SessionTestBoss").Field("bossId", &SessionTestBoss::bossId);
        registry.Register<SessionTestBrickCoin>("SessionTestBrickCoin").Field("numCoin", &SessionTestBrickCoin::numCoin);
        registry.Register<SessionTestMileStone>("SessionTestMileStone").Field("id", &SessionTestMileStone::id);
    }
};
