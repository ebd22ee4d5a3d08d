// bricklands-tiled: writes the Tiled project of the levels (object types from the component
// registry, one template per level object) into the levels folder.
//   bricklands-tiled [LEVELS_DIR]     (default: the assets' levels folder)
#include <iostream>

#include "app/GameIdentity.hpp"
#include "app/TiledProject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/GameComponents.hpp"

int main(int argc, char** argv) {
    engine::AppIdentity::Set(GameIdentity());
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::cerr << "usage: bricklands-tiled [LEVELS_DIR]\n";
        return 2;
    }
    engine::Platform::SetHeadless(true);
    engine::Platform::SetForceOffline(true);
    engine::Prefs::Open({});
    RegisterGameComponents();
    engine::Runtime runtime;
    engine::PhysicsWorld physics;
    runtime.AddSystem(&physics);
    const bool ok = TiledProject::Write(argc == 2 ? std::filesystem::path(argv[1]) : engine::Resources::File("levels"));
    runtime.RemoveSystem(&physics);
    return ok ? 0 : 1;
}
