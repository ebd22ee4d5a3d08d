#include "game/GameComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/framework/SplashScene.hpp"
#include "game/session/GameScene.hpp"
#include "game/ui/HomeScene.hpp"
#include "game/ui/SelectLevelScene.hpp"

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<SplashScene>("SplashScene");
    registry.Register<HomeScene>("HomeScene");
    registry.Register<SelectLevelScene>("SelectLevelScene");
    registry.Register<GameScene>("GameScene");
}
