/*
 * Records the scene being left, then asks the runtime to load the new one by name.
 */
#include "game/framework/MySceneManager.hpp"

#include "engine/core/SceneManager.hpp"

void MySceneManager::ChangeScene(EScene scene) {
    // BackScene passes oldScene, which is overwritten here; taking the scene by value keeps the
    // target intact. Calling BackScene twice returns to where it began.
    oldScene = currentScene;
    currentScene = scene;
    engine::Runtime::Current().scenes().LoadSceneAsync(SceneName(scene));
}
