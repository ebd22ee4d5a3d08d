#include "game/GameComponents.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/framework/SplashScene.hpp"
#include "game/session/GameScene.hpp"
#include "game/ui/GameSoundPrefab.hpp"
#include "game/ui/HomeScene.hpp"
#include "game/ui/SelectLevelScene.hpp"

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterAudioComponents(registry);
    RegisterSoundComponents(registry);
    registry.Register<SplashScene>("SplashScene");
    registry.Register<HomeScene>("HomeScene");
    registry.Register<SelectLevelScene>("SelectLevelScene");
    registry.Register<GameScene>("GameScene");
}
