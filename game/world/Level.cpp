#include "game/world/Level.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/level/TiledLevelBuilder.hpp"

void Level::Start() {
    BaseBehaviour::Start();
    if (theme.empty() || backdrop_.Get()) return;
    // The theme becomes part of a resource path: a level file may not point outside the backdrops.
    if (!engine::TiledLevelBuilder::IsPlainName(theme)) {
        engine::Log::Error("Level " + gameObject()->name + ": theme \"" + theme + "\" is not a plain name");
        return;
    }
    // At the scene's root, not under the level, so the level's widening does not stretch it.
    backdrop_ = engine::PrefabLoader::Instantiate(std::string(BACKDROP_PREFIX) + theme);
    if (!backdrop_.Get()) engine::Log::Error("Level " + gameObject()->name + ": no backdrop for theme " + theme);
}

void Level::OnDestroy() {
    if (engine::GameObject* made = backdrop_.Get()) engine::Runtime::Current().Destroy(made);
    BaseBehaviour::OnDestroy();
}
