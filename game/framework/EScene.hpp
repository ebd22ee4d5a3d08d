#pragma once
#include <string>

enum class EScene { SPLASH = 0, HOME = 1, SELECT_LEVEL = 2, GAME = 3 };

// The name of the scene to load: the member's name without "_".
inline std::string SceneName(EScene scene) {
    switch (scene) {
        case EScene::SPLASH: return "SPLASH";
        case EScene::HOME: return "HOME";
        case EScene::SELECT_LEVEL: return "SELECTLEVEL";
        case EScene::GAME: return "GAME";
    }
    return "SPLASH";
}
