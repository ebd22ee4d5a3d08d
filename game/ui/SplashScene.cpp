#include "game/ui/SplashScene.hpp"

#include "game/framework/MySceneManager.hpp"
#include "game/ui/SoundManager.hpp"

void SplashScene::Start() {
    BaseScene::Start();
    StartRoutine(Jingle());
    StartRoutine(GoHome());
}

engine::Routine SplashScene::Jingle() {
    // The sound player of the scene starts in the same frame as the scene: play once it has.
    co_await engine::NextFrame();
    if (splashSound != ESound::NON) SoundManager::PlaySound(splashSound);
}

engine::Routine SplashScene::GoHome() {
    co_await engine::Wait(SPLASH_SECONDS);
    if (MySceneManager* scenes = MySceneManager::Instance()) scenes->ChangeScene(EScene::HOME);
}
