/*
 * Holds the last requested scene name, a later request replacing an earlier one, until the frame
 * loop swaps the scenes.
 */
#include "engine/core/SceneManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

void SceneManager::LoadSceneAsync(std::string name) { pending_ = std::move(name); }

void SceneManager::ApplyPending() {
    if (!pending_) return;
    const std::string name = std::move(*pending_);
    // Reset first, so a load requested during the swap waits for the next frame.
    pending_.reset();
    runtime_.DestroySceneObjects();
    active_ = name;
    if (!PrefabLoader::BuildScene(name)) {
        Log::Error("Scene " + name + " could not be built; it stays empty");
    }
    Log::Info("Scene loaded: " + name + " (frame " + std::to_string(runtime_.frameCount()) + ")");
}

}  // namespace engine
