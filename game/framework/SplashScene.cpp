/*
 * Waits out the splash time in a routine, then asks the scene manager for the home scene.
 */
#include "game/framework/SplashScene.hpp"

#include "game/framework/MySceneManager.hpp"

void SplashScene::Start() {
    BaseScene::Start();
    StartRoutine(GoHome());
}

engine::Routine SplashScene::GoHome() {
    co_await engine::Wait(SPLASH_SECONDS);
    if (MySceneManager* scenes = MySceneManager::Instance()) scenes->ChangeScene(EScene::HOME);
}
