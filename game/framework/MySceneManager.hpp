#pragma once
#include "game/framework/EScene.hpp"
#include "game/framework/Singleton.hpp"

// Switches scenes; remembers the scene before the current one for BackScene.
class MySceneManager : public Singleton<MySceneManager> {
public:
    EScene oldScene = EScene::SPLASH;
    EScene currentScene = EScene::SPLASH;

    void Init() override {}
    // Starts loading the scene; the old one runs until the new one replaces it next frame.
    void ChangeScene(EScene scene);
    void BackScene() { ChangeScene(oldScene); }
};
